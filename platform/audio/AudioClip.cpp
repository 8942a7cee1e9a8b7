#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioBackend.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/Log.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace engine {
namespace {

#ifdef TF_GENERATED_DIR
const std::filesystem::path kDefaultSoundFolder = std::filesystem::path(TF_GENERATED_DIR) / "sounds";
#else
const std::filesystem::path kDefaultSoundFolder = "content/sounds";
#endif

struct Cache {
    std::filesystem::path folder = kDefaultSoundFolder;
    std::map<std::string, AudioClipPtr> clips;
};
Cache& cache() {
    static Cache* c = new Cache; // never destroyed, like the device its clips refer to
    return *c;
}

std::uint32_t readLe(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

struct Pcm {
    std::vector<std::int16_t> samples;
    int channels = 0;
    int frequency = 0;
};

std::int16_t toInt16(const unsigned char* p, int format, int bits) {
    if (format == 3) { // IEEE float
        float f;
        std::memcpy(&f, p, 4);
        if (!std::isfinite(f)) f = 0;
        return static_cast<std::int16_t>(std::lround(std::fmax(-1.f, std::fmin(1.f, f)) * 32767.f));
    }
    switch (bits) {
    case 8:
        return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) << 8);
    case 16:
        return static_cast<std::int16_t>(readLe(p, 2));
    case 24:
        return static_cast<std::int16_t>(readLe(p + 1, 2));
    default:
        return static_cast<std::int16_t>(readLe(p + 2, 2));
    }
}

// Parses a RIFF/WAVE file; returns the reason it cannot be read when it fails.
std::optional<Pcm> parseWav(const std::vector<unsigned char>& bytes, std::string& why) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        why = "not a WAV file";
        return std::nullopt;
    }
    int format = 0, channels = 0, frequency = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = readLe(chunk + 4, 4);
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
            format = static_cast<int>(readLe(chunk + 8, 2));
            channels = static_cast<int>(readLe(chunk + 10, 2));
            frequency = static_cast<int>(readLe(chunk + 12, 4));
            bits = static_cast<int>(readLe(chunk + 22, 2));
            if (format == 0xFFFE && available >= 26)
                format = static_cast<int>(readLe(chunk + 32, 2)); // extensible
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = available;
        }
        at += 8 + size + (size & 1);
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) {
        why = "unsupported sample format";
        return std::nullopt;
    }
    if (channels < 1 || channels > 2 || frequency < 1000 || frequency > 192000) {
        why = "unsupported channel count or rate";
        return std::nullopt;
    }
    if (!data) {
        why = "no sample data";
        return std::nullopt;
    }
    const std::size_t step = static_cast<std::size_t>(bits / 8);
    const std::size_t frames = dataSize / (step * static_cast<std::size_t>(channels));
    Pcm pcmOut;
    pcmOut.channels = channels;
    pcmOut.frequency = frequency;
    pcmOut.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < pcmOut.samples.size(); ++i)
        pcmOut.samples[i] = toInt16(data + i * step, format, bits);
    return pcmOut;
}

} // namespace

AudioClipPtr AudioClip::load(const std::filesystem::path& file) {
    std::string text, why;
    if (readBoundedFile(file, kMaxDataFileBytes, text, why)) {
        const std::vector<unsigned char> bytes(text.begin(), text.end());
        if (auto pcm = parseWav(bytes, why)) {
            auto clip =
                fromSamples(file.stem().string(), std::move(pcm->samples), pcm->channels, pcm->frequency);
            return clip;
        }
    }
    log::warning("Sound " + file.string() + " could not be loaded (" + why + "); playing silence instead");
    auto clip = silent(file.stem().string());
    clip->placeholder_ = true;
    return clip;
}

AudioClipPtr AudioClip::named(const std::string& name) {
    auto& c = cache();
    if (auto it = c.clips.find(name); it != c.clips.end()) return it->second;
    auto clip = load(c.folder / (name + ".wav"));
    c.clips.emplace(name, clip);
    return clip;
}

void AudioClip::setSoundFolder(const std::filesystem::path& folder) {
    cache().folder = folder;
    cache().clips.clear();
}

std::filesystem::path AudioClip::soundFolder() {
    return cache().folder;
}

void AudioClip::clearCache() {
    cache().clips.clear();
}

AudioClipPtr AudioClip::fromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                    int frequency) {
    AudioClipPtr clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels == 2 ? 2 : 1;
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    clip->data_ = std::move(samples);
    clip->data_.resize(clip->data_.size() - clip->data_.size() % static_cast<std::size_t>(clip->channels_));
    return clip;
}

AudioClipPtr AudioClip::silent(std::string name, float seconds) {
    AudioClipPtr clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->silentFrames_ = seconds > 0 ? static_cast<std::size_t>(std::lround(seconds * clip->frequency_)) : 0;
    return clip;
}

AudioClip::~AudioClip() {
    audio::backend::forgetClip(*this);
}

std::size_t AudioClip::samples() const {
    return data_.empty() ? silentFrames_ : data_.size() / static_cast<std::size_t>(channels_);
}

float AudioClip::length() const {
    return static_cast<float>(samples()) / static_cast<float>(frequency_);
}

} // namespace engine
