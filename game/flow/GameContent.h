#pragma once
// The game's authored data: the ordered level list (content/levels/) and the tuning values
// (content/tuning.json). Loaded and checked once per process; a bad file is refused with one
// message naming the file, the field and the reason.
#include "game/combat/HitEffectsTuning.h"
#include "game/state/GameTypes.h"
#include "platform/core/Math.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// One character of a level (an enemy or a team mate of the player).
struct EnemyDef {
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

struct TeamDef {
    std::vector<EnemyDef> members;
};

// A prop of a level: barrel, deathZone, water, punchTutor, attackTrigger, loose, dummy, scenery.
struct PropDef {
    std::string type;
    engine::Vec3 position{0};
    engine::Vec3 size{1};  // box props (zones, triggers, loose objects)
    float radius = 3;      // barrel blast reach
    float explosion = 600; // barrel blast force
};

// A solid box of a level that brings its own floor.
struct FloorDef {
    engine::Vec3 position{0};
    engine::Vec3 size{1};
};

// The most entries each content list may hold (written in docs/levels.md); a longer list is a
// content error, so that no file can make the game build without end.
struct ContentLimits {
    static constexpr std::size_t kLevels = 256;  // levels/order.json "levels"
    static constexpr std::size_t kTeams = 8;     // a level's "teams"
    static constexpr std::size_t kMembers = 64;  // a team's "members"
    static constexpr std::size_t kProps = 128;   // a level's "props"
    static constexpr std::size_t kFloor = 32;    // a level's "floor" pieces
    static constexpr std::size_t kThemes = 64;   // themes.json "themes"
    static constexpr std::size_t kScenery = 200; // a theme's "scenery"
};

struct LevelDef {
    std::string file; // file name inside content/levels
    std::string name;
    std::string theme = "meadow"; // the arena's look, a name from content/themes.json
    LevelType type = LevelType::Simple;
    int playerCommandId = 0;
    int moneyPerKill = 10;
    bool isLarge = false;
    bool isCustomCollision = false;
    bool isBossLevel = false;
    bool awakeInit = false;
    std::vector<TeamDef> teams;
    std::vector<PropDef> props;
    std::vector<FloorDef> floor;
    int enemyCount() const;
};

// A piece of scenery around the arena: drawn only, never touched by the fight.
struct SceneryItem {
    std::string kind;         // island, tree, bush, rock, cactus, dune, iceSpike, snowball, lavaRock, ember
    engine::Vec3 position{0}; // world position of its foot
    float scale = 1;
};

// One arena look: the sky, the platform's colours, the light and the scenery around it.
struct ThemeDef {
    std::string name;
    engine::Color skyTop{0.35f, 0.6f, 0.95f, 1}, skyBottom{0.75f, 0.9f, 1, 1};
    engine::Color floor{0.55f, 0.8f, 0.45f, 1}, rim{0.4f, 0.6f, 0.3f, 1}, underside{0.45f, 0.32f, 0.25f, 1};
    engine::Color light{1, 1, 1, 1};                 // tint of the sun on lit surfaces
    engine::Vec3 lightDirection{0.35f, -1.f, 0.45f}; // direction the sunlight travels
    std::vector<SceneryItem> scenery;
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
    // How a landed hit shows: all of it presentation, none of it touches the simulation.
    using HitEffects = HitEffectsTuning;
    HitEffects hitEffects;
};

class GameContent {
  public:
    // Loads content/levels, content/tuning.json and content/themes.json from `contentDir`. On failure logs
    // one error line ("Content error: <file>: <field>: <reason>") and keeps the previous content.
    static bool load(const std::filesystem::path& contentDir);
    // Loads from the build's content folder once; later calls return the first result.
    static bool ensureLoaded();
    static bool loaded();
    static const std::vector<LevelDef>& levels();
    static const Tuning& tuning();
    // The arena looks of content/themes.json, in file order.
    static const std::vector<ThemeDef>& themes();
    // The theme of that name; the first theme (or a built-in meadow) when there is none.
    static const ThemeDef& theme(const std::string& name);
    // Replaces the content (tests); themes stay as they are unless given.
    static void set(std::vector<LevelDef> levels, Tuning tuning);
    static void setThemes(std::vector<ThemeDef> themes);
    static std::filesystem::path defaultContentDir();
    // The sleeping poses a level may name, with the animator's pose index.
    static int poseIndex(const std::string& pose); // -2 for an unknown name
    // The names of the sleeping poses proper (every pose but "none", the standing sleeper).
    static std::vector<std::string> sleepingPoses();
};
