#pragma once
// The game's host of Vornkit's meta-progression: the daily tasks with their trackers and their
// reward road, the trophy road driven by levels won, the row of loot-box slots, and the
// player's stats. It starts each part, feeds them from the fight's reports, and credits what
// they give (money, punch boosts, skin progress, boxes). Everything is stored through the
// framework's encrypted records.
#include "framework/meta/Item.h"
#include "framework/meta/TrophyRoad.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vornkit {
class ATaskMaster;
class LootBoxController;
class Gacha;
class Stats;
} // namespace Vornkit

namespace meta {

// The stats the game keeps, by their stored names.
namespace stat {
inline constexpr const char* kLevelsWon = "LevelsWon";
inline constexpr const char* kKnockOffs = "EnemiesKnockedOff";
inline constexpr const char* kStreak = "WinStreak";
inline constexpr const char* kBestStreak = "BestStreak";
inline constexpr const char* kKicks = "Kicks";
inline constexpr const char* kPunches = "Punches";
inline constexpr const char* kSkillsUsed = "SkillsUsed";
inline constexpr const char* kVersusMatches = "VersusMatches"; // versus matches played to the end
inline constexpr const char* kVersusWins = "VersusWins";       // ... and won by a player, not a bot
} // namespace stat

class MetaProgression : public engine::Component {
  public:
    // The live host (set as soon as it is installed).
    static inline engine::PerEngine<engine::Ref<MetaProgression>> Main;
    static constexpr const char* kStatsKey = "PlayerStats";

    // Adds the host and the framework's parts to `go`; on its first frame it loads their
    // configuration from the content folder and starts them. A part whose configuration is
    // missing stays off.
    static MetaProgression& install(engine::GameObject& go, int skinCount);
    // Whether the configuration files the host reads (content/meta: tasks, loot boxes with their
    // gacha, trophy road) load; a bad one has been reported as a content error.
    static bool contentLoaded();

    engine::Ref<Vornkit::ATaskMaster> tasks;
    engine::Ref<Vornkit::LootBoxController> boxes;
    engine::Ref<Vornkit::Gacha> gacha;
    engine::Ref<Vornkit::Stats> stats;
    Vornkit::TrophyRoadPtr road;

    // Something a panel shows has changed.
    engine::Event<> changed;
    // Items credited to the player (for the fly-to effect): (item, where it came from).
    engine::Event<const Vornkit::ItemPtr&, const std::string&> credited;

    // Credits a COMPLETE task's reward; false when the task cannot be claimed.
    bool claimTask(int taskIndex);
    // The task reward road's levels reached and not yet claimed, in order.
    std::vector<int> claimableTaskRoadLevels() const;
    // Credits that level's reward of the task reward road.
    bool claimTaskRoad(int level);
    // Credits a reached trophy-road level's reward.
    bool claimRoad(int level);
    // The box's next step: acknowledge a new box, start its timer, or open it when ready.
    void boxAction(int slot);
    // Finishes a running box timer at once (the caller has shown the rewarded advertisement).
    void speedUpBox(int slot);
    // Seconds left on a box's timer (0 when none runs).
    int secondsLeft(int slot) const;

    // Applies an item to the player's holdings: coins, punch boosts, skin progress, boxes.
    void credit(const Vornkit::ItemPtr& item, const std::string& source);

    void start() override;
    void onDestroy() override;

  private:
    void startParts();
    void listenToFight();
    void onLevelEnded(bool won, bool fell);
    void addStat(const char* key, float delta);
    int skinCount_ = 1;
    engine::EventHandle knockOff_ = 0, hit_ = 0, skill_ = 0, level_ = 0, opened_ = 0, boxUpdate_ = 0;
};

} // namespace meta
