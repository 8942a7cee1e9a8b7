#pragma once
// The framework's audio manager: named sound effects grouped from each scene's clips by name
// ("S_Hit_02" belongs to the sound "Hit"), a clip picked at random or by index, repeats of a
// sound within a short interval suppressed, in-game and interface sounds on separate sources,
// one music track, volumes kept as preferences. Silent until the application calls Init().
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/Ref.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class Button;
} // namespace engine

namespace Vornkit {

enum class ESFXType { UI = 0, INGAME = 1 };

class SceneAudio;

class Audio : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> SFXSource;
    engine::Ref<engine::AudioSource> UISource;
    engine::Ref<engine::AudioSource> MusicSource;
    // Sound id → its clips in scene order; absent until a scene's sounds are loaded.
    std::optional<std::map<std::string, std::vector<engine::AudioClipPtr>>> TypeClipTable;
    // Sound id → when it last played (seconds since the scene was loaded); absent before Init.
    std::optional<std::map<std::string, float>> SoundDelayTable;
    // Minimum interval between two plays of one sound; 0 or less uses the clip's length.
    float GlobalSoundDelayValue = 0.1f;

    static Audio* Get();
    void Init();
    void InitSoundTableForScene(const SceneAudio* A);
    // Whether a clip was started; Index < 0 picks one at random.
    bool PlaySound(std::string_view Sound, int Index = -1, ESFXType InType = ESFXType::INGAME);
    // Plays the clip once on the effect source (no volume or interval check).
    void PlaySound(const engine::AudioClipPtr& Clip);
    // PlaySound(sound, Index, INGAME) after `delay` seconds of scaled time.
    void PlaySoundWithDelay(std::string sound, int Index, float delay);
    void SetBGMusic(const engine::AudioClipPtr& InMusic);
    void PlayBGMusic(bool bPlay);
    void SetSFXVolume(float Value);
    void SetMusicVolume(float Value);
    static void ToggleSFXMute(bool bMute);
    void TemporaryDisableSounds(bool bDisable);

    static float SFXVolume();
    static float BGMusicVolume();
    static bool IsMuted() { return SFXVolume() == 0.f; }
    static bool IsMusicMuted() { return BGMusicVolume() == 0.f; }
    static float LastActiveSFXVolume();
    static void SetLastActiveSFXVolume(float value);
    static float LastActiveBGVolume();
    static void SetLastActiveBGVolume(float value);

    // The sound id a clip name belongs to, or nothing.
    static std::optional<std::string> SoundIdOf(std::string_view clipName);

  private:
    engine::Task<> PlayLater(std::string sound, int index, float delay);
    static inline engine::PerEngine<engine::Ref<Audio>> Active;
};

// A scene's clips and music, handed to the active manager when the scene starts.
class SceneAudio : public engine::Component {
  public:
    std::vector<engine::AudioClipPtr> AllClips;
    engine::AudioClipPtr BGMusic;
    bool bSetBGMusicAtStart = true;

    void start() override;
};

// Plays sounds when its object is switched on or off, or its button is tapped.
class PlayAudio : public engine::Cloneable<PlayAudio> {
  public:
    std::string OnEnableSound;
    std::string OnDisableSound;
    std::string OnClickSound;
    ESFXType Type = ESFXType::UI;
    bool bOnScreenOnly = false;

    PlayAudio() = default;
    PlayAudio(const PlayAudio& other);

    void onEnable() override;
    void onDisable() override;
    void OnButtonClick();

  private:
    void Play(const std::string& sound);
    engine::Ref<engine::Button> subscribedButton;
    std::uint64_t clickHandle = 0;
};

} // namespace Vornkit
