// Ogg Vorbis loading, the silent placeholder for a missing or broken file, and the sounds the
// build synthesises.
#include "platform/audio/AudioClip.h"
#include "tests/support/EngineTest.h"
#include "tools/soundgen/OggVorbisWriter.h"

#include <cmath>
#include <fstream>

namespace {

using engine::AudioClip;

// A sine at half of full scale, `seconds` long, in every channel.
std::vector<float> halfScaleSine(int channels, int rate, double seconds) {
    // The cast drops any part of a frame, and the length check in the loading test repeats the
    // same expression, so both sides round alike: 0.01 s at 44100 Hz is 441 frames.
    const auto frames = static_cast<std::size_t>(seconds * rate);
    // Samples are interleaved: frame i starts at i * channels, so in stereo frame 3 fills elements
    // 6 and 7.
    std::vector<float> out(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                0.5f *
                static_cast<float>(std::sin(2 * 3.14159265358979 * 440.0 * static_cast<double>(i) / rate));
    return out;
}

// The writer takes frames, not floats: 1.25 s of 44100 Hz stereo is 110250 floats, passed as 55125
// frames. A failed ASSERT returns from this helper only, and the calling test runs on.
void writeOgg(const std::filesystem::path& path, int channels, int rate, double seconds) {
    const auto samples = halfScaleSine(channels, rate, seconds);
    ASSERT_TRUE(synth::writeOggVorbis(path.string(), samples.data(),
                                      samples.size() / static_cast<std::size_t>(channels), channels, rate,
                                      0.1f));
}

// A file that cannot be opened gives an empty vector rather than an error.
std::vector<char> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioClipTest : public tftest::EngineTest {
  protected:
    tftest::TempFolder folder;
};

TEST_F(AudioClipTest, LoadsOggVorbisWithItsExactLength) {
    struct Case {
        int channels, rate;
        double seconds;
    };
    // Mono, stereo, and a clip of only 441 frames, where padding from the codec's blocks would
    // show at once. Each case overwrites the same file, so load has to read it afresh to pass.
    for (const Case c : {Case{1, 22050, 0.5}, Case{2, 44100, 1.25}, Case{1, 44100, 0.01}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.rate) + " Hz");
        const auto path = folder.path() / "S_Hit_01.ogg";
        writeOgg(path, c.channels, c.rate, c.seconds);
        const auto clip = AudioClip::load(path);
        EXPECT_FALSE(clip->isPlaceholder());
        EXPECT_EQ(clip->name(), "S_Hit_01");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        // Not one frame more or less: the music loops must keep their length to stay seamless.
        EXPECT_EQ(clip->samples(), static_cast<std::size_t>(c.seconds * c.rate));
        // Samples are widened to int before abs, because the magnitude of -32768 does not fit in
        // 16 bits.
        int peak = 0;
        for (auto v : clip->data())
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        // Half of full scale is 0.5 * 32768 = 16384. Vorbis is lossy and moves the peaks a little,
        // so about a tenth either way is allowed.
        EXPECT_NEAR(peak, 16384, 1600);
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AudioClipTest, MissingOrBrokenFileGivesOneWarningAndASilentClip) {
    writeOgg(folder.path() / "whole.ogg", 1, 22050, 0.5);
    const auto whole = bytesOf(folder.path() / "whole.ogg");
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before a clip is looked up.
    auto write = [&](const char* name, const std::vector<char>& bytes) {
        std::ofstream(folder.path() / (std::string(name) + ".ogg"), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    write("S_Empty", {});
    write("S_Cut", std::vector<char>(whole.begin(), whole.begin() + 80)); // ends inside the headers
    // The opening of a WAV file: a real audio format, but not an Ogg container.
    write("S_Wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // Only bytes 100 to 163 change, so the file keeps its length and its valid beginning. The
    // encoded file must therefore be at least 164 bytes long.
    auto damaged = whole;
    for (std::size_t i = 0; i < 64; ++i) // the codebooks overwritten
        damaged[100 + i] = static_cast<char>(0xA5);
    write("S_Damaged", damaged);
    // named() gets a bare name and finds the file in this folder. S_Missing is never written, so
    // it stands for the absent file.
    AudioClip::setSoundFolder(folder.path());
    for (const char* name : {"S_Missing", "S_Empty", "S_Cut", "S_Wav", "S_Damaged"}) {
        // Cleared for each name, so the single entry expected below covers both lookups of that
        // name: the second must return the same placeholder without warning again.
        log.clear();
        const auto first = AudioClip::named(name);
        const auto again = AudioClip::named(name);
        EXPECT_EQ(first, again) << name;
        EXPECT_TRUE(first->isPlaceholder()) << name;
        EXPECT_EQ(first->length(), 0.f) << name;
        // ASSERT rather than EXPECT, because the next checks index entry 0.
        ASSERT_EQ(log.entries().size(), 1u) << name;
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log.entries()[0].text.find(std::string(name) + ".ogg could not be loaded ("),
                  std::string::npos)
            << log.entries()[0].text;
    }
    // Points the lookup back at the generated sounds, the same folder the next test sets for
    // itself.
    AudioClip::setSoundFolder(std::filesystem::path(TF_GENERATED_DIR) / "sounds");
}

TEST_F(AudioClipTest, TheBuildSynthesisesEveryGameSound) {
    struct Expect {
        const char* name;
        float minSeconds, maxSeconds;
    };
    // These come to 19.2 s and 15 s. The table uses each as both minimum and maximum, so a music
    // loop has to match its length to within the 1 ms slack below, while effects get a range.
    const float menuLoop = 8 * 4 * 60.f / 100.f, fightLoop = 8 * 4 * 60.f / 128.f;
    const Expect sounds[] = {
        {"sfx_punch", 0.1f, 0.4f},
        {"sfx_kick", 0.1f, 0.5f},
        {"sfx_knockdown", 0.2f, 1.f},
        {"sfx_swing", 0.2f, 0.5f},
        {"sfx_upgrade", 0.4f, 2.f},
        {"sfx_unlock", 1.f, 3.f},
        {"sfx_skill_unlock", 0.8f, 3.f},
        {"sfx_win", 1.f, 3.5f},
        {"sfx_explosion", 0.8f, 3.f},
        {"S_Click", 0.01f, 0.1f},
        {"S_CoinLand", 0.1f, 0.5f},
        {"music_menu", menuLoop, menuLoop},
        {"music_fight", fightLoop, fightLoop},
        {"arena_ambience", 2.f, 2.f},
    };
    AudioClip::setSoundFolder(std::filesystem::path(TF_GENERATED_DIR) / "sounds");
    for (const auto& s : sounds) {
        const auto clip = AudioClip::named(s.name);
        EXPECT_FALSE(clip->isPlaceholder()) << s.name;
        EXPECT_GE(clip->length(), s.minSeconds - 1e-3f) << s.name;
        EXPECT_LE(clip->length(), s.maxSeconds + 1e-3f) << s.name;
        int peak = 0;
        for (auto v : clip->data())
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        // The integer division gives 10922, so the loudest sample must reach at least a third of
        // full scale.
        EXPECT_GT(peak, 32767 / 3) << s.name << " is nearly silent";
        // A sample at 32767 or -32768 already counts as clipped, so the peak has to stay strictly
        // below.
        EXPECT_LT(peak, 32767) << s.name << " clips";
    }
    // Checked once after the loop: a warning from loading any sound in the table would still be
    // here.
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
