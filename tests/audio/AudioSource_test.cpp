// Sources keep the same state with no device and with OpenAL's null output: a clip plays for its
// length divided by the pitch of real (not scaled) time, loops until stopped, one-shots overlap.
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Prefab.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
namespace audio = engine::audio;

// A one-second 440 Hz tone at 8 kHz.
engine::AudioClipPtr toneClip(float seconds = 1.f) {
    const int rate = 8000;
    // The fraction is cut off; 0.25 s gives 2000 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    // A square wave, nine samples up and nine down: 8000 / 18 is about 444 Hz. The tests here
    // check timing and state, not the waveform.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i % 18) < 9 ? 8000 : -8000);
    return AudioClip::fromSamples("S_Tone", std::move(samples), 1, rate);
}

// Each test runs once per output, so its expectations must hold whether or not a device does the
// playing.
class AudioSourceTest : public tftest::EngineTest, public ::testing::WithParamInterface<audio::Output> {
  protected:
    // Listener volume and pause are set explicitly so that every test starts audible and running.
    // The base set-up comes first, because the speaker object is created in its world.
    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioListener::setVolume(1.f);
        engine::AudioListener::setPause(false);
        audio::open(GetParam());
        source = &engine::GameObject::create("speaker").addComponent<AudioSource>();
    }
    // The world goes first, so the sources are gone before the output they play on is closed.
    void TearDown() override {
        world().reset();
        audio::close();
        EngineTest::TearDown();
    }
    // Owned by its game object; not to be used once the world is reset.
    AudioSource* source = nullptr;
};

TEST_P(AudioSourceTest, PlaysForTheClipLengthAtThePitchOnRealTime) {
    source->setClip(toneClip(1.f));
    source->setPitch(2.f);
    engine::Time::setTimeScale(0.f); // sounds ignore the time scale
    source->play();
    EXPECT_TRUE(source->isPlaying());
    frames(27, 1.f / 60.f); // 0.45 s at pitch 2 = 0.9 s of clip
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.9f, 1e-3f);
    // 31 frames are 0.517 s, or 1.033 s of clip at pitch 2, just past its end. An ended source
    // reports time 0, not the clip's length.
    frames(4, 1.f / 60.f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
}

TEST_P(AudioSourceTest, PlayRestartsStopEndsAndLoopKeepsGoing) {
    source->setClip(toneClip(0.5f));
    source->play();
    frames(24); // 0.4 s
    source->play();
    EXPECT_NEAR(source->time(), 0.f, 1e-6f);
    // Without the restart this would be 0.8 s into a 0.5 s clip, so still playing proves that
    // play() began again.
    frames(24);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());

    source->setLoop(true);
    source->play();
    frames(90); // 1.5 s: three times round
    EXPECT_TRUE(source->isPlaying());
    // The tolerance is a little over one frame of 1/60 s, so a position just past the wrap passes.
    EXPECT_NEAR(source->time(), 0.f, 0.02f);
    // A paused source reports that it is not playing, and unPause() resumes it without another
    // play().
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    frames(10);
    source->unPause();
    EXPECT_TRUE(source->isPlaying());
}

TEST_P(AudioSourceTest, OneShotsOverlapAndKeepTheSourcePlaying) {
    source->setClip(toneClip(0.25f));
    source->play();
    source->playOneShot(toneClip(1.f), 0.5f);
    // 0.5 s: past the 0.25 s clip, inside the 1 s one-shot.
    frames(30); // the clip has ended, the one-shot has not
    EXPECT_TRUE(source->isPlaying());
    // time() follows the source's own clip, so the one-shot still sounding does not show in it.
    EXPECT_EQ(source->time(), 0.f);
    // 61 frames in all, about 1.017 s, which outlasts the one-shot too.
    frames(31);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, DisablingStopsAndADisabledSourceDoesNotPlay) {
    source->setClip(toneClip());
    source->play();
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    // The request is refused with a warning, not kept for when the object becomes active again.
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Can not play a disabled audio source"));
    source->gameObject().setActive(true);
    // Set while the object is already active, so the clip starts through the off-and-on cycle that
    // follows: play on awake also applies when an object is enabled again.
    source->setPlayOnAwake(true);
    source->gameObject().setActive(false);
    source->gameObject().setActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_P(AudioSourceTest, ListenerPauseHoldsPositions) {
    source->setClip(toneClip());
    source->play();
    frames(6);
    engine::AudioListener::setPause(true);
    // Two seconds, longer than the whole clip. Had the position moved during the pause, the source
    // would have ended; instead it stays at the 0.1 s reached in the first six frames.
    frames(120);
    engine::AudioListener::setPause(false);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
}

TEST_P(AudioSourceTest, CopiesTakeTheSettingsButNotThePlayback) {
    source->setClip(toneClip());
    source->setVolume(0.3f);
    source->setPitch(1.5f);
    source->setLoop(true);
    source->play();
    // The way a sound pool makes its copies of a template source.
    auto& copy = *engine::instantiate(source->gameObject()).getComponent<AudioSource>();
    // The copy refers to the same clip object, while its playback is separate: it starts silent,
    // and stopping the original leaves it running.
    EXPECT_EQ(copy.clip(), source->clip());
    EXPECT_FLOAT_EQ(copy.volume(), 0.3f);
    EXPECT_FLOAT_EQ(copy.pitch(), 1.5f);
    EXPECT_TRUE(copy.loop());
    EXPECT_FALSE(copy.isPlaying());
    copy.play();
    EXPECT_TRUE(copy.isPlaying());
    source->stop();
    EXPECT_TRUE(copy.isPlaying());
}

// The lambda's result becomes the last part of each test's name, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest,
                         ::testing::Values(audio::Output::None, audio::Output::Null), [](const auto& tested) {
                             return tested.param == audio::Output::None ? "NoDevice" : "NullOutput";
                         });

} // namespace
