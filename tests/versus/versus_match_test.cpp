// A versus match in the scene the game builds for it: four bots play it to its end and do it the
// same way every time, whatever the screen's shape, with every fighter still in the round inside
// the picture on every frame; players' devices drive their own seats' fighters.
#include "framework/meta/Stats.h"
#include "game/combat/FighterController.h"
#include "game/combat/Redirector.h"
#include "game/meta/MetaProgression.h"
#include "game/scenes/VersusScene.h"
#include "game/state/FightReport.h"
#include "game/versus/VersusMatch.h"
#include "platform/app/DeviceEvents.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/input/DeviceEvent.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "tests/support/game/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::DeviceEvent;

class VersusMatchTest : public tftest::GameSceneFixture<> {
  protected:
    static VersusSetup bots(int count, BotLevel level) {
        VersusSetup setup;
        for (int seat = 0; seat < count; ++seat) {
            SeatSetup& s = setup.seats[static_cast<std::size_t>(seat)];
            s.taken = s.bot = true;
            s.level = level;
            s.skin = seat;
        }
        return setup;
    }
    void startMatch(const VersusSetup& setup, std::uint64_t seed) {
        engine::Random::seed(seed);
        VersusSession::begin(setup);
        VersusSession::seed = seed;
        engine::World::current().loadSceneNow(scenes::kVersusScene);
        frames(1);
    }
    // Runs the match until it is won (or `maxFrames`), calling `eachFrame` after every frame.
    bool playToEnd(int maxFrames, const std::function<void()>& eachFrame) {
        return runUntil(maxFrames, [&] {
            if (eachFrame) eachFrame();
            return VersusSession::score->over();
        });
    }
    // The match's own lines of the log: round and match results and the state hashes.
    std::vector<std::string> matchLines() const {
        std::vector<std::string> out;
        for (const engine::LogEntry& e : log.entries())
            if (e.text.rfind("versus: ", 0) == 0 || e.text.rfind("state hash: ", 0) == 0)
                out.push_back(e.text);
        return out;
    }
    // The whole store as key and value text, to compare and to show.
    static std::map<std::string, std::string> storedValues() {
        std::map<std::string, std::string> out;
        for (const engine::StoredPref& p : engine::Prefs::snapshot())
            out[p.key] = p.kind == engine::StoredPref::Kind::String  ? p.text
                         : p.kind == engine::StoredPref::Kind::Float ? std::to_string(p.floatValue)
                                                                     : std::to_string(p.intValue);
        return out;
    }
    // Every fighter still in the round has its head and feet inside the camera's picture.
    static void expectEveryFighterOnScreen(int& checked) {
        VersusMatch* match = VersusMatch::Main.get();
        engine::Camera* camera = engine::Camera::main();
        if (!match || !camera || match->phase() != VersusMatch::Phase::Fight) return;
        for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
            Redirector* r = match->fighterIn(seat);
            if (!r) continue;
            for (engine::Vec3 offset : {engine::Vec3(0, 0.9f, 0), engine::Vec3(0, -0.9f, 0)}) {
                engine::Vec3 p = camera->worldToScreenPoint(r->hip()->position() + offset);
                ++checked;
                const auto width = static_cast<float>(engine::Screen::width());
                const auto height = static_cast<float>(engine::Screen::height());
                ASSERT_TRUE(p.z > 0 && p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height)
                    << "seat " << seat + 1 << " at (" << p.x << ", " << p.y << ") on a "
                    << engine::Screen::width() << "x" << engine::Screen::height() << " screen, round "
                    << VersusSession::score->round + 1;
            }
        }
    }
};

// A match of four bots on a landscape screen (the versus shape) plays to its end: the winner has
// the rounds it takes, every round's result is followed by the state hash at its end, and every
// fighter still in a round is inside the picture on every frame. (That a match goes the same way
// on every run, and replays, is checked on the real binary: versus_cli_test.sh.)
TEST_F(VersusMatchTest, FourBotsPlayAMatchToItsEndWithEveryoneInThePicture) {
    engine::Screen::setSize(1920, 1080);
    VersusSetup setup = bots(4, BotLevel::Hard);
    setup.roundsToWin = 2;
    startMatch(setup, 5);
    int checked = 0;
    ASSERT_TRUE(playToEnd(90000, [&] { expectEveryFighterOnScreen(checked); }))
        << "no winner after " << VersusSession::score->round << " rounds";
    EXPECT_GT(checked, 1000);
    const int winner = VersusSession::score->matchWinner;
    EXPECT_EQ(VersusSession::score->wins[static_cast<std::size_t>(winner)], 2);
    EXPECT_EQ(VersusMatch::Main->phase(), VersusMatch::Phase::MatchOver);
    const std::vector<std::string> lines = matchLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(log.contains("versus: match won by seat " + std::to_string(winner + 1) + " (" +
                             VersusSession::scoreLine() + ")"));
    int rounds = 0;
    std::set<std::string> hashes;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const bool won =
            lines[i].find("won by seat") != std::string::npos && lines[i].find("round") != std::string::npos;
        if (!won && lines[i].find(" drawn") == std::string::npos) continue;
        ++rounds;
        EXPECT_EQ(lines[i + 1].rfind("state hash: ", 0), 0u) << lines[i];
        hashes.insert(lines[i + 1]);
    }
    EXPECT_EQ(rounds, VersusSession::score->round);
    EXPECT_EQ(static_cast<int>(hashes.size()), rounds) << "the hash does not follow the match";
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

// Each device drives its own seat: the left keys walk seat 1 right, the right keys walk seat 2
// left, gamepad 1's stick walks seat 3 away from the camera and gamepad 2's walks seat 4 towards
// it; a punch on the right keys makes seat 2 (and only seat 2) attack.
TEST_F(VersusMatchTest, KeyboardHalvesAndGamepadsEachDriveTheirOwnFighter) {
    VersusSetup setup;
    const engine::JoinDevice devices[] = {{engine::SeatDevice::KeyboardLeft, 0},
                                          {engine::SeatDevice::KeyboardRight, 0},
                                          {engine::SeatDevice::Gamepad, 1},
                                          {engine::SeatDevice::Gamepad, 2}};
    for (int seat = 0; seat < 4; ++seat) {
        SeatSetup& s = setup.seats[static_cast<std::size_t>(seat)];
        s.taken = true;
        s.device = devices[seat];
    }
    startMatch(setup, 7);
    ASSERT_TRUE(runUntil(200, [] { return VersusMatch::Main->phase() == VersusMatch::Phase::Fight; }));
    std::vector<engine::Vec3> before;
    for (int seat = 0; seat < 4; ++seat)
        before.push_back(VersusMatch::Main->fighterIn(seat)->bodyTransform()->position());
    engine::applyDeviceEvents({DeviceEvent::key(engine::Key::D, true),
                               DeviceEvent::key(engine::Key::Left, true), DeviceEvent::padStick({0, 1}, 1),
                               DeviceEvent::padStick({0, -1}, 2)});
    frames(40);
    const engine::Vec3 wanted[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int seat = 0; seat < 4; ++seat) {
        engine::Vec3 moved = VersusMatch::Main->fighterIn(seat)->bodyTransform()->position() - before[seat];
        moved.y = 0;
        EXPECT_GT(glm::length(moved), 0.3f) << "seat " << seat + 1;
        EXPECT_GT(glm::dot(glm::normalize(moved), wanted[seat]), 0.8f)
            << "seat " << seat + 1 << " moved (" << moved.x << ", " << moved.z << ")";
    }
    engine::applyDeviceEvents({DeviceEvent::key(engine::Key::D, false),
                               DeviceEvent::key(engine::Key::Left, false), DeviceEvent::padStick({0, 0}, 1),
                               DeviceEvent::padStick({0, 0}, 2)});
    frames(30);
    engine::applyDeviceEvents({DeviceEvent::key(engine::Key::K, true)});
    frames(2);
    engine::applyDeviceEvents({DeviceEvent::key(engine::Key::K, false)});
    bool attacked[4] = {};
    for (int f = 0; f < 30; ++f) {
        frames(1);
        for (int seat = 0; seat < 4; ++seat)
            attacked[seat] =
                attacked[seat] || VersusMatch::Main->fighterIn(seat)->fighterController->isAttacking;
    }
    EXPECT_FALSE(attacked[0]);
    EXPECT_TRUE(attacked[1]);
    EXPECT_FALSE(attacked[2]);
    EXPECT_FALSE(attacked[3]);
}

// A versus match gives the campaign nothing: its fighters' hits, skills and falls reach neither the
// daily tasks, the trophy road nor the stats (nor the money), though they land plenty; the stats
// count the match itself, and only a player's win (bots here, so none).
TEST_F(VersusMatchTest, AMatchOfBotsLeavesTheCampaignsTasksMoneyAndStatsAlone) {
    openScene(0); // the campaign's menu first, as a player comes to versus: its tasks are stored
    VersusSetup setup = bots(4, BotLevel::Hard);
    setup.roundsToWin = 1;
    startMatch(setup, 5);
    int reports = 0;
    const engine::EventHandle reported[] = {
        FightReport::hitLanded.subscribe([&](bool) { ++reports; }),
        FightReport::enemyKnockedOff.subscribe([&] { ++reports; }),
        FightReport::skillUsed.subscribe([&] { ++reports; }),
        FightReport::levelEnded.subscribe([&](bool, bool) { ++reports; })};
    const char* statsKey = meta::MetaProgression::kStatsKey;
    const std::map<std::string, std::string> before = storedValues();
    const Vornkit::FStatsPtr statsBefore = Vornkit::Stats::Load(statsKey);
    ASSERT_TRUE(playToEnd(60000, nullptr));
    int landed = 0;
    for (int seat = 0; seat < 4; ++seat)
        landed += VersusMatch::Main->fighters[static_cast<std::size_t>(seat)]->fighterController->hitsLanded;
    FightReport::hitLanded.unsubscribe(reported[0]);
    FightReport::enemyKnockedOff.unsubscribe(reported[1]);
    FightReport::skillUsed.unsubscribe(reported[2]);
    FightReport::levelEnded.unsubscribe(reported[3]);
    EXPECT_GT(landed, 0);
    EXPECT_EQ(reports, 0) << "a versus fighter told the campaign of its deeds";

    std::map<std::string, std::string> after = storedValues(), rest = before;
    const auto isStats = [&](const auto& kv) { return kv.first.rfind(statsKey, 0) == 0; };
    std::erase_if(rest, isStats);
    std::erase_if(after, isStats);
    EXPECT_EQ(after, rest) << "the match changed a stored value other than the stats";
    std::map<std::string, float> counted = statsBefore->FloatData;
    counted[meta::stat::kVersusMatches] += 1;
    std::map<std::string, float> now = Vornkit::Stats::Load(statsKey)->FloatData;
    std::erase_if(now, [&](const auto& kv) { return kv.second == 0 && !counted.contains(kv.first); });
    EXPECT_EQ(now, counted);
}

} // namespace
