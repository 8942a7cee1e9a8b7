// REPLAY on the score and the result screens shows the last round again from its recording, in
// the versus scene the game builds: players on the keyboard's halves and bots, the replay ending
// on the very state hash the round ended on, back on the screen it left; a player's key skips it.
#include "game/scenes/VersusScene.h"
#include "game/versus/VersusMatch.h"
#include "game/versus/VersusReplay.h"
#include "platform/app/DeviceEvents.h"
#include "platform/app/ReplaySession.h"
#include "platform/core/Random.h"
#include "platform/core/StateHash.h"
#include "platform/input/DeviceEvent.h"
#include "platform/replay/FrameTape.h"
#include "platform/ui/Button.h"
#include "tests/support/game/GameScene.h"

#include <gtest/gtest.h>

namespace {

using engine::DeviceEvent;
using engine::FrameTape;
using engine::Key;

class VersusReplayTest : public tftest::GameSceneFixture<> {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::addEngineStateSources(); // the bodies and the random source, as the game's run hashes them
    }
    static VersusMatch& match() { return *VersusMatch::Main; }
    static bool decided() {
        return VersusMatch::Main && VersusMatch::Main->phase() != VersusMatch::Phase::Ready &&
               VersusMatch::Main->phase() != VersusMatch::Phase::Fight;
    }
    // Presses REPLAY and plays the recording to its end; the state hash then, 0 when it never
    // ended. The frame after it hands the screen back.
    std::uint64_t replay(int maxFrames) {
        engine::Button* b = button("Replay");
        if (!b) return 0;
        b->onClick.invoke();
        frames(2);
        if (!VersusReplay::playing() || !runUntil(maxFrames, [] { return !FrameTape::playing(); })) return 0;
        const std::uint64_t hash = engine::StateHash::compute();
        frames(1);
        return VersusReplay::playing() || !decided() ? 0 : hash;
    }
    void press(Key k) {
        engine::applyDeviceEvents({DeviceEvent::key(k, true)});
        frames(2);
        engine::applyDeviceEvents({DeviceEvent::key(k, false)});
    }
};

// Two keyboard players against two bots: the left player runs about and punches, the right one
// walks off the edge at once; the round plays on until someone has won it. Its replay (from the
// score screen, and from the result) ends on the round's own state hash, frame for frame, and
// gives the screen back: the next round follows the score, and the result stays with its buttons.
TEST_F(VersusReplayTest, TheLastRoundReplaysBitForBitAndGivesItsScreenBack) {
    VersusSetup setup;
    for (int seat = 0; seat < 4; ++seat) {
        SeatSetup& s = setup.seats[static_cast<std::size_t>(seat)];
        s.taken = true;
        s.bot = seat >= 2;
        s.level = BotLevel::Hard;
        s.skin = seat;
    }
    setup.seats[0].device = {engine::SeatDevice::KeyboardLeft, 0};
    setup.seats[1].device = {engine::SeatDevice::KeyboardRight, 0};
    setup.roundsToWin = 2;
    engine::Random::seed(11);
    VersusSession::begin(setup);
    VersusSession::seed = 11;
    world().loadSceneNow(scenes::kVersusScene);
    ASSERT_TRUE(runUntil(200, [] { return VersusMatch::Main->phase() == VersusMatch::Phase::Fight; }));
    engine::applyDeviceEvents(
        {DeviceEvent::key(Key::A, true), DeviceEvent::key(Key::Right, true), DeviceEvent::key(Key::L, true)});
    frames(50);
    engine::applyDeviceEvents({DeviceEvent::key(Key::A, false)});
    for (int i = 0; i < 6; ++i) {
        press(Key::F);
        frames(20);
    }
    ASSERT_TRUE(runUntil(20000, [] { return decided(); }));
    frames(1); // the deciding frame has ended: the recording is whole
    const VersusScore afterRound = VersusSession::score;
    ASSERT_EQ(afterRound.round, 1);
    const std::uint64_t roundHash = FrameTape::tape().frames.back().hash;
    const std::size_t roundFrames = FrameTape::tape().frames.size();
    EXPECT_GT(roundFrames, 100u);

    // From the score between rounds: the replay, then the score again, then the next round.
    EXPECT_EQ(replay(static_cast<int>(roundFrames) + 10), roundHash) << "the replay ended elsewhere";
    EXPECT_TRUE(FrameTape::playedToEnd());
    EXPECT_FALSE(FrameTape::divergedAt().has_value()) << "from frame " << *FrameTape::divergedAt();
    EXPECT_TRUE(log.contains("versus: the replay of round 1 matched the round in all " +
                             std::to_string(roundFrames) + " frames (state hash " +
                             engine::StateHash::toHex(roundHash) + ")"));
    EXPECT_EQ(match().phase(), VersusMatch::Phase::RoundOver);
    EXPECT_EQ(VersusSession::score->wins, afterRound.wins) << "the replayed round counts once";
    ASSERT_TRUE(runUntil(60 * 5, [] {
        return VersusSession::score->round == 1 && VersusMatch::Main &&
               VersusMatch::Main->phase() == VersusMatch::Phase::Ready;
    }));

    // The match plays to its end; from the result, the last round again, and the result is back.
    ASSERT_TRUE(runUntil(60000, [] { return VersusSession::score->over(); }));
    frames(1);
    const VersusScore atEnd = VersusSession::score;
    const std::uint64_t lastHash = FrameTape::tape().frames.back().hash;
    EXPECT_NE(lastHash, roundHash);
    EXPECT_EQ(replay(static_cast<int>(FrameTape::tape().frames.size()) + 10), lastHash);
    EXPECT_FALSE(FrameTape::divergedAt().has_value());
    EXPECT_EQ(match().phase(), VersusMatch::Phase::MatchOver);
    EXPECT_EQ(VersusSession::score->wins, atEnd.wins);
    EXPECT_EQ(VersusSession::score->matchWinner, atEnd.matchWinner);
    EXPECT_TRUE(button("Rematch") && button("Lobby") && button("Replay"));
}

// A key pressed while the replay runs does not reach any fighter: it skips to the round's end,
// which comes back on screen with the round's score.
TEST_F(VersusReplayTest, APlayersPressSkipsTheReplayToTheRoundsEnd) {
    VersusSetup setup;
    for (int seat = 0; seat < 2; ++seat) {
        SeatSetup& s = setup.seats[static_cast<std::size_t>(seat)];
        s.taken = true;
        s.device = {seat == 0 ? engine::SeatDevice::KeyboardLeft : engine::SeatDevice::KeyboardRight, 0};
    }
    setup.roundsToWin = 1;
    VersusSession::begin(setup);
    world().loadSceneNow(scenes::kVersusScene);
    ASSERT_TRUE(runUntil(200, [] { return VersusMatch::Main->phase() == VersusMatch::Phase::Fight; }));
    dropOff(*match().fighterIn(0));
    ASSERT_TRUE(runUntil(120, [] { return VersusSession::score->over(); }));
    frames(1);
    const VersusScore atEnd = VersusSession::score;
    button("Replay")->onClick.invoke();
    frames(3);
    ASSERT_TRUE(VersusReplay::playing());
    EXPECT_EQ(VersusSession::score->round, 0) << "the replay starts from the round's start";
    const engine::Vec3 before = match().fighterIn(1)->bodyTransform()->position();
    engine::applyDeviceEvents({DeviceEvent::key(Key::Left, true)});
    frames(2);
    EXPECT_FALSE(VersusReplay::playing());
    EXPECT_FALSE(FrameTape::playing());
    EXPECT_TRUE(log.contains("versus: the replay of round 1 was skipped after 2 of " +
                             std::to_string(FrameTape::tape().frames.size()) + " frames"));
    EXPECT_EQ(match().phase(), VersusMatch::Phase::MatchOver);
    EXPECT_EQ(VersusSession::score->wins, atEnd.wins);
    frames(30);
    engine::applyDeviceEvents({DeviceEvent::key(Key::Left, false)});
    const engine::Vec3 moved = match().fighterIn(1)->bodyTransform()->position() - before;
    EXPECT_LT(std::abs(moved.x), 0.2f) << "the key pressed during the replay walked seat 2";
}

} // namespace
