/*
 * Builds shared clips from Ogg Vorbis files, raw samples or plain silence, and caches those asked
 * for by name. Loading ends in fromSamples or, when reading or decoding fails, in silent, so a
 * caller gets a clip either way. Each clip has one or two channels and a positive frequency, which
 * the length calculations divide by.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/OggVorbis.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/InstallPaths.h"
#include "platform/core/Log.h"

#include <cmath>
#include <map>

namespace engine {
namespace {

// The sounds installed with the binary, else the ones this build generated.
#ifdef TF_GENERATED_DIR
const std::filesystem::path kDefaultSoundFolder =
    installedDataFolder("sounds").value_or(std::filesystem::path(TF_GENERATED_DIR) / "sounds");
#else
const std::filesystem::path kDefaultSoundFolder = installedDataFolder("sounds").value_or("sounds");
#endif

struct Cache {
    std::filesystem::path folder = kDefaultSoundFolder;
    std::map<std::string, AudioClipPtr> clips;
};
Cache& cache() {
    static Cache* c = new Cache; // never destroyed, like the device its clips refer to
    return *c;
}

} // namespace

AudioClipPtr AudioClip::load(const std::filesystem::path& file) {
    std::string text, why;
    if (readBoundedFile(file, kMaxDataFileBytes, text, why)) {
        const std::vector<unsigned char> bytes(text.begin(), text.end());
        // A failed decode falls through to the same warning and placeholder as a failed read.
        if (auto pcm = audio::decodeOggVorbis(bytes, why)) {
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
    auto clip = load(c.folder / (name + ".ogg"));
    // Placeholders are cached too, so a missing sound is tried and warned about once until the
    // cache is cleared.
    c.clips.emplace(name, clip);
    return clip;
}

void AudioClip::setSoundFolder(const std::filesystem::path& folder) {
    cache().folder = folder;
    // The same name may mean another file in the new folder. Clips still held elsewhere live on
    // through their shared pointers.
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
    // The constructor is private, so std::make_shared can't be used here.
    AudioClipPtr clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels == 2 ? 2 : 1;
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    clip->data_ = std::move(samples);
    // Drops an incomplete last frame: 7 stereo samples become 6, which is 3 frames.
    clip->data_.resize(clip->data_.size() - clip->data_.size() % static_cast<std::size_t>(clip->channels_));
    return clip;
}

AudioClipPtr AudioClip::silent(std::string name, float seconds) {
    AudioClipPtr clip(new AudioClip());
    clip->name_ = std::move(name);
    // At the default 44100 Hz, 0.5 seconds gives 22050 frames; a negative or NaN length gives 0.
    clip->silentFrames_ =
        seconds > 0 ? static_cast<std::size_t>(std::lround(seconds * float(clip->frequency_))) : 0;
    return clip;
}

AudioClip::~AudioClip() {
    // The backend finds buffers by clip address, so the entry must go before a new clip can reuse
    // that address.
    audio::backend::forgetClip(*this);
}

std::size_t AudioClip::samples() const {
    return data_.empty() ? silentFrames_ : data_.size() / static_cast<std::size_t>(channels_);
}

float AudioClip::length() const {
    return static_cast<float>(samples()) / static_cast<float>(frequency_);
}

} // namespace engine
