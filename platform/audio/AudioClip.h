#pragma once
// A sound as the game holds it: PCM samples decoded from an Ogg Vorbis file (or made in memory), with its
// name and length. Clips are shared: sources and tables hold them through AudioClipPtr. A file
// that cannot be read gives one warning and a silent clip of length 0, so the game runs on.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
  public:
    // Loads an Ogg Vorbis file (mono or stereo). The clip's name is the file name without its
    // extension.
    static AudioClipPtr load(const std::filesystem::path& file);
    // Loads "<sound folder>/<name>.ogg"; clips loaded this way are cached by name.
    static AudioClipPtr named(const std::string& name);
    // Where named() looks: the folder of the game's generated sounds unless set.
    static void setSoundFolder(const std::filesystem::path& folder);
    static std::filesystem::path soundFolder();
    // Forgets the clips cached by named().
    static void clearCache();
    // A clip from 16-bit interleaved samples (tests, generated sounds).
    static AudioClipPtr fromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                    int frequency);
    // A silent clip of the given length (0 for a placeholder).
    static AudioClipPtr silent(std::string name, float seconds = 0.f);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Length in seconds at pitch 1.
    float length() const;
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames per channel.
    std::size_t samples() const;
    // Interleaved 16-bit samples.
    const std::vector<std::int16_t>& data() const { return data_; }
    // True for the placeholder that stands in for a file that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }

  private:
    AudioClip() = default;
    std::string name_;
    std::vector<std::int16_t> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::size_t silentFrames_ = 0; // length of a silent clip that carries no samples
    bool placeholder_ = false;
};

} // namespace engine
