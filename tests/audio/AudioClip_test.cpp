// WAV loading (the formats sox and editors write), the silent placeholder for a missing or
// broken file, and the sounds the build synthesises.
#include "platform/audio/AudioClip.h"
#include "tests/support/EngineTest.h"

#include <cstring>
#include <fstream>

namespace {

using engine::AudioClip;

// Writes a WAV with the given format tag, bit depth and channels, holding `frames` frames whose
// first sample is half of full scale.
void writeWav(const std::filesystem::path& path, int format, int bits, int channels, int frames) {
    const int bytes = bits / 8;
    // One value per channel in each frame: 11025 frames of 16-bit stereo take 11025 * 2 * 2 =
    // 44100 bytes. All bytes start at zero, which is silence for every format here except 8-bit.
    std::vector<unsigned char> data(static_cast<std::size_t>(frames * channels * bytes), 0);
    // Format tag 3 is IEEE float. Four bytes are copied, so it has to be used with a depth of 32
    // bits.
    if (format == 3) {
        const float half = 0.5f;
        std::memcpy(data.data(), &half, 4);
    } else if (bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128, so half of full scale is 128 + 64 =
        // 192.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = 128;
        data[0] = 192;
    } else {
        // Wider samples are signed and little-endian, so the top byte of the first sample is its
        // last one. At 16 bits this gives 0x4000 = 16384, half of 32768.
        data[static_cast<std::size_t>(bytes - 1)] = 0x40; // most significant byte: +0.5
    }
    // Writes the low n bytes of v, lowest first, whatever the byte order of the machine. 22050 is
    // 0x5622, so four bytes come out as 22 56 00 00.
    auto le = [](std::ofstream& o, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 for "WAVE", 12 for the LIST chunk, 24 for
    // the fmt chunk and 8 for the data header, 48 in all, plus the samples.
    le(out, static_cast<std::uint32_t>(36 + 8 + 4 + data.size()), 4);
    out.write("WAVE", 4);
    out.write("LIST", 4); // a chunk the loader must skip
    // The payload is the four bytes of "INFO". A loader that expects fmt straight after WAVE fails
    // here; it has to use this size to step over the chunk.
    le(out, 4, 4);
    out.write("INFO", 4);
    out.write("fmt ", 4);
    le(out, 16, 4);
    le(out, static_cast<std::uint32_t>(format), 2);
    le(out, static_cast<std::uint32_t>(channels), 2);
    le(out, 22050, 4);
    // Bytes per second, then bytes per frame below: 16-bit stereo gives 88200 and 4.
    le(out, static_cast<std::uint32_t>(22050 * channels * bytes), 4);
    le(out, static_cast<std::uint32_t>(channels * bytes), 2);
    le(out, static_cast<std::uint32_t>(bits), 2);
    out.write("data", 4);
    le(out, static_cast<std::uint32_t>(data.size()), 4);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

class AudioClipTest : public tftest::EngineTest {
  protected:
    tftest::TempFolder folder;
};

TEST_F(AudioClipTest, LoadsPcmAndFloatWavs) {
    struct Case {
        int format, bits, channels;
    };
    for (const Case c :
         {Case{1, 8, 1}, Case{1, 16, 1}, Case{1, 16, 2}, Case{1, 24, 1}, Case{1, 32, 2}, Case{3, 32, 1}}) {
        SCOPED_TRACE(std::to_string(c.format) + "/" + std::to_string(c.bits) + "/" +
                     std::to_string(c.channels));
        const auto path = folder.path() / "S_Hit_01.wav";
        // 11025 frames at 22050 Hz last exactly half a second, whatever the depth and channel
        // count.
        writeWav(path, c.format, c.bits, c.channels, 11025);
        const auto clip = AudioClip::load(path);
        EXPECT_FALSE(clip->isPlaceholder());
        EXPECT_EQ(clip->name(), "S_Hit_01");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_FLOAT_EQ(clip->length(), 0.5f);
        // Each format is converted to 16-bit samples, where one half is 16384. The margin of 130
        // leaves room for formats that scale or round a little differently.
        EXPECT_NEAR(clip->data().front(), 16384, 130);
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AudioClipTest, MissingOrBrokenFileGivesOneWarningAndASilentClip) {
    { std::ofstream(folder.path() / "S_Broken.wav") << "RIFF....WAVEjunk"; }
    // The file is well formed apart from its format tag of 2, so the tag alone must cause the
    // refusal.
    writeWav(folder.path() / "S_Adpcm.wav", 2, 16, 1, 100); // compressed: not read
    AudioClip::setSoundFolder(folder.path());
    for (const char* name : {"S_Missing", "S_Broken", "S_Adpcm"}) {
        // The log is emptied for each name, so the single entry expected below belongs to that
        // name.
        log.clear();
        const auto first = AudioClip::named(name);
        // The second request must return the same placeholder and add no second warning.
        const auto again = AudioClip::named(name);
        EXPECT_EQ(first, again) << name;
        EXPECT_TRUE(first->isPlaceholder()) << name;
        EXPECT_EQ(first->length(), 0.f) << name;
        ASSERT_EQ(log.entries().size(), 1u) << name;
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
    }
    // The sound folder is static, so it is pointed back at the generated sounds for the tests that
    // follow.
    AudioClip::setSoundFolder(std::filesystem::path(TF_GENERATED_DIR) / "sounds");
}

TEST_F(AudioClipTest, TheBuildSynthesisesEveryGameSound) {
    struct Expect {
        const char* name;
        float minSeconds, maxSeconds;
    };
    // These come to 19.2 and 15 seconds. The table uses each as both minimum and maximum, so a
    // loop's length must match to within the millisecond allowed below.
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
        // The largest distance from zero, taken as int so that -32768 becomes 32768. It must lie
        // between 10923 and 32766: loud enough to hear, yet never at the limit.
        int peak = 0;
        for (auto v : clip->data())
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 32767 / 3) << s.name << " is nearly silent";
        EXPECT_LT(peak, 32767) << s.name << " clips";
    }
    // A missing or unreadable sound would have logged a warning, so an empty log covers the whole
    // table at once.
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
