// The mix as a player hears it, rendered into memory: the summed sound never clips (six
// full-scale clips at once, as in a brawl, are held at full scale on the master bus: headroom,
// then the output limiter, instead of being cut flat), and music asked for before the device
// opened is heard once it does.
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace audio = engine::audio;

// Half a second of a full-scale tone of `hertz`, at the mix's rate.
engine::AudioClipPtr loudClip(const std::string& name, float hertz) {
    std::vector<std::int16_t> samples(audio::kMixRate / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(32767.f * std::sin(6.2831853f * hertz * float(i) / audio::kMixRate));
    return engine::AudioClip::fromSamples(name, std::move(samples), 1, audio::kMixRate);
}

float rms(const std::vector<float>& mix) {
    float sum = 0;
    for (float s : mix)
        sum += s * s;
    return mix.empty() ? 0.f : std::sqrt(sum / float(mix.size()));
}

class MixTest : public tftest::EngineTest {
  protected:
    void TearDown() override {
        world().reset();
        audio::close();
        EngineTest::TearDown();
    }
};

TEST_F(MixTest, SixFullScaleSoundsAtOnceNeverReachFullScale) {
    engine::AudioListener::setVolume(1.f);
    engine::AudioListener::setPause(false);
    if (audio::open(audio::Output::Memory) != audio::Output::Memory) GTEST_SKIP() << "no memory output";
    std::vector<engine::AudioClipPtr> clips;
    for (int i = 0; i < 6; ++i) {
        clips.push_back(loudClip("S_Loud" + std::to_string(i), 220.f * float(i + 1)));
        auto& source = engine::GameObject::create("speaker").addComponent<engine::AudioSource>();
        source.setClip(clips.back());
        source.play();
    }
    frames(1);
    const std::vector<float> mix = audio::renderMix(audio::kMixRate / 4);
    float peak = 0;
    int atFullScale = 0;
    for (float s : mix) {
        peak = std::max(peak, std::abs(s));
        atFullScale += std::abs(s) >= 0.999f;
    }
    EXPECT_LE(peak, 1.f) << "nothing goes over full scale";
    EXPECT_LT(atFullScale, int(mix.size()) / 100) << "and the peaks are not cut flat";
    EXPECT_GT(rms(mix), 0.15f) << "while the mix stays loud";
}

// In the browser the device opens at the first tap, after the menu's music was asked to play:
// the loop sounds from then on, from where it has got to; a one-shot of before stays silent.
TEST_F(MixTest, ALoopPlayedBeforeTheDeviceOpensSoundsOnceItOpens) {
    engine::AudioListener::setVolume(1.f);
    engine::AudioListener::setPause(false);
    audio::close();
    engine::AudioClipPtr music = loudClip("S_Music", 330.f);
    auto& source = engine::GameObject::create("music").addComponent<engine::AudioSource>();
    source.setClip(music);
    source.setLoop(true);
    source.play();
    auto& shot = engine::GameObject::create("shot").addComponent<engine::AudioSource>();
    shot.playOneShot(loudClip("S_Shot", 440.f));
    frames(3);
    if (audio::open(audio::Output::Memory) != audio::Output::Memory) GTEST_SKIP() << "no memory output";
    frames(1);
    EXPECT_GT(rms(audio::renderMix(audio::kMixRate / 10)), 0.2f) << "the music sounds";
    source.stop();
    frames(1);
    audio::renderMix(audio::kMixRate / 10); // the stopped music's fade-out
    EXPECT_EQ(rms(audio::renderMix(audio::kMixRate / 10)), 0.f) << "and the one-shot of before did not";
}

} // namespace
