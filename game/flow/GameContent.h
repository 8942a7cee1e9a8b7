#pragma once
// The game's authored data: the ordered level list (content/levels/) and the tuning values
// (content/tuning.json). Loaded and checked once per process; a bad file is refused with one
// message naming the file, the field and the reason.
#include "game/flow/GameTypes.h"
#include "platform/core/Math.h"

#include <filesystem>
#include <string>
#include <vector>

// One character of a level (an enemy or a team mate of the player).
struct EnemySpec {
    engine::Vec3 position{0};  // on the arena; y is normally 0
    float facing = 180;        // heading in degrees about the vertical (180 faces the camera side)
    std::string pose = "none"; // sleeping pose name
    int stayId = -1;           // the animator's sleeping pose index, from the pose name
    int maxHealth = 3;         // hits taken before a knock-down
    bool canDie = false;       // one hit knocks it down
    bool canRevive = true;     // stands up by itself
    float deadTime = 1.5f;     // seconds it stays down at least
    float scale = 1;           // body size (bosses are bigger)
};

struct TeamSpec {
    std::vector<EnemySpec> members;
};

// A prop of a level: barrel, deathZone, water, punchTutor, attackTrigger, loose, dummy.
struct PropSpec {
    std::string type;
    engine::Vec3 position{0};
    engine::Vec3 size{1};  // box props (zones, triggers, loose objects)
    float radius = 3;      // barrel blast reach
    float explosion = 600; // barrel blast force
};

// A solid box of a level that brings its own floor.
struct FloorSpec {
    engine::Vec3 position{0};
    engine::Vec3 size{1};
};

struct LevelSpec {
    std::string file; // file name inside content/levels
    std::string name;
    LevelType type = LevelType::Simple;
    int playerCommandId = 0;
    int moneyPerKill = 10;
    bool isLarge = false;
    bool isCustomCollision = false;
    bool isBossLevel = false;
    bool awakeInit = false;
    std::vector<TeamSpec> teams;
    std::vector<PropSpec> props;
    std::vector<FloorSpec> floor;
    int enemyCount() const;
};

// The values the game leaves to its designers.
struct Tuning {
    struct Camera {
        engine::Vec3 offset{0, 6, -6};
        engine::Vec3 nearofset{0, 4, -4};
        bool nearCamera = true;
        int nearCameraAngle = 40, farCameraAngle = 45;
        int cameraFirstField = 60, cameraSecondField = 50;
    } camera;
    struct Slowmo {
        bool enabled = true;
        float slowTimeScale = 0.3f;
        int slowTimeTimer = 600; // ms
        float slowTimeReturnTime = 0.05f;
    } slowmo;
    struct Roulette {
        float speed = 120;
        std::vector<int> sectors{2, 3, 2, 5, 2, 3, 2, 4};
    } roulette;
    struct Fighter {
        int playerMaxHealth = 3;
        float playerDeadTime = 1.5f;
        float pushScale = 1.f; // impulse units per push unit of the hit reaction
    } fighter;
    struct Arena {
        engine::Vec3 midSize{7, 1, 7}, midCentre{0, -0.5f, 2.5f};
        engine::Vec3 largeSize{11, 1, 11}, largeCentre{0, -0.5f, 3.5f};
    } arena;
    struct Ads {
        double readyDelay = 0.5, rewardedSeconds = 3, interstitialSeconds = 2;
    } ads;
};

class GameContent {
  public:
    // Loads content/levels and content/tuning.json from `contentDir`. On failure logs one error
    // line ("Content error: <file>: <field>: <reason>") and keeps the previous content.
    static bool load(const std::filesystem::path& contentDir);
    // Loads from the build's content folder once; later calls return the first result.
    static bool ensureLoaded();
    static bool loaded();
    static const std::vector<LevelSpec>& levels();
    static const Tuning& tuning();
    // Replaces the content (tests).
    static void set(std::vector<LevelSpec> levels, Tuning tuning);
    static std::filesystem::path defaultContentDir();
    // The sleeping poses a level may name, with the animator's pose index.
    static int poseIndex(const std::string& pose); // -2 for an unknown name
};
