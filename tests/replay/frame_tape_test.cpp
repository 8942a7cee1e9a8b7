// A stretch of the run recorded in memory and played back in the same run: the frames get their
// recorded times and the recorded keys, the players' own keys wait (a press is noted), the
// window's news still come through, and a frame that plays otherwise is named.
#include "platform/app/DeviceEvents.h"
#include "platform/core/Screen.h"
#include "platform/core/StateHash.h"
#include "platform/input/Input.h"
#include "platform/replay/FrameTape.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::DeviceEvent;
using engine::FrameTape;
using engine::Input;
using engine::Key;
using engine::Time;

class FrameTapeTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::installFrameHook();
        // The state: how long the J key has been held, in frames.
        engine::StateHash::setSource("held", [this](engine::StateHasher& h) { h.add(held_); });
        counting_ = world().hook(engine::FramePhase::Input).subscribe([this] {
            held_ += Input::getKey(Key::J) ? 1 : 0;
        });
    }
    void TearDown() override {
        engine::StateHash::removeSource("held");
        world().hook(engine::FramePhase::Input).unsubscribe(counting_);
        FrameTape::clear();
        Input::clear();
        engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        EngineTest::TearDown();
    }
    std::int32_t held_ = 0;
    engine::EventHandle counting_ = 0;
};

TEST_F(FrameTapeTest, PlaysTheRecordedTimesAndKeysInPlaceOfTheLiveOnes) {
    FrameTape::record();
    engine::applyDeviceEvent(DeviceEvent::key(Key::J, true));
    const float times[] = {0.01f, 0.03f, 0.02f, 0.05f};
    for (float dt : times)
        world().tick(dt);
    engine::applyDeviceEvent(DeviceEvent::key(Key::J, false));
    world().tick(0.01f);
    FrameTape::stop();
    const engine::Replay recorded = FrameTape::tape();
    ASSERT_EQ(recorded.frames.size(), 5u);
    EXPECT_EQ(recorded.frames[0].eventCount, 1u) << "the key belongs to the frame after it";
    EXPECT_EQ(recorded.frames[4].eventCount, 1u);
    EXPECT_FLOAT_EQ(recorded.frames[1].deltaTime, 0.03f);
    EXPECT_EQ(held_, 4);

    // Played back with other frame times and keys of the players' own: the recorded ones win.
    held_ = 0;
    FrameTape::play(recorded);
    std::vector<float> played;
    for (int f = 0; f < 5; ++f) {
        if (f == 2) {
            engine::applyDeviceEvent(DeviceEvent::key(Key::K, true));
            engine::applyDeviceEvent(DeviceEvent::resize(800, 600, 0));
        }
        world().tick(0.1f);
        played.push_back(Time::unscaledDeltaTime());
    }
    EXPECT_EQ(played, (std::vector<float>{0.01f, 0.03f, 0.02f, 0.05f, 0.01f}));
    EXPECT_EQ(held_, 4);
    EXPECT_FALSE(Input::getKey(Key::K)) << "a player's key reached the game during the playback";
    EXPECT_TRUE(FrameTape::interrupted());
    EXPECT_EQ(engine::Screen::width(), 800) << "the window's size is this run's";
    EXPECT_TRUE(FrameTape::playedToEnd());
    EXPECT_FALSE(FrameTape::divergedAt().has_value());
    EXPECT_FALSE(FrameTape::playing());
    world().tick(0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f) << "after the tape, the loop's time again";

    // Starting from another state, the first frame that hashes otherwise is named.
    held_ = 100;
    FrameTape::play(recorded);
    world().runFrames(5);
    EXPECT_EQ(FrameTape::divergedAt(), std::optional<std::size_t>(1));
}

} // namespace
