/*
 * Plays named sound effects and one music track. Init applies the stored volumes to the effect and
 * music sources and makes the manager the one Get returns; after that a starting SceneAudio hands
 * over its clips, which are grouped by sound id and replace the previous table. PlayAudio then
 * plays by id, subject to the volume preference and a per-sound interval. Volume lives in two
 * places, the saved preference and the source's own level, and some methods touch just one of
 * them.
 */
#include "framework/core/Audio.h"

#include "framework/core/ScreenCamera.h"
#include "framework/core/Utils.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace Vornkit {

using engine::Prefs;

namespace {
constexpr const char* kSoundVolume = "SOUND_VOLUME";
constexpr const char* kMusicVolume = "BG_MUSIC_VOLUME";
constexpr const char* kLastSfx = "LastActiveSFXVolume";
constexpr const char* kLastBg = "LastActiveBGVolume";
float sceneSeconds() {
    return static_cast<float>(engine::Time::timeSinceLevelLoad());
}
} // namespace

Audio* Audio::Get() {
    return Active.get();
}

float Audio::SFXVolume() {
    return Prefs::getFloatInRange(kSoundVolume, 1.f, 0.f, 1.f);
}
float Audio::BGMusicVolume() {
    return Prefs::getFloatInRange(kMusicVolume, 1.f, 0.f, 1.f);
}
float Audio::LastActiveSFXVolume() {
    return Prefs::getFloatInRange(kLastSfx, 1.f, 0.f, 1.f);
}
void Audio::SetLastActiveSFXVolume(float v) {
    Prefs::setFloat(kLastSfx, v);
}
float Audio::LastActiveBGVolume() {
    return Prefs::getFloatInRange(kLastBg, 1.f, 0.f, 1.f);
}
void Audio::SetLastActiveBGVolume(float v) {
    Prefs::setFloat(kLastBg, v);
}

void Audio::Init() {
    SoundDelayTable.emplace();
    if (auto* sfx = SFXSource.get()) sfx->setVolume(SFXVolume());
    if (auto* music = MusicSource.get()) music->setVolume(BGMusicVolume());
    Active = this;
}

// Takes the part between "S_" and the next underscore: "S_Hit_02" leaves "Hit_02", cut at 3,
// giving "Hit". An underscore straight after the prefix does not cut, so "S__Hit" gives "_Hit",
// and a bare "S_" gives nothing.
std::optional<std::string> Audio::SoundIdOf(std::string_view name) {
    if (!name.starts_with("S_")) return std::nullopt;
    std::string_view rest = name.substr(2);
    std::size_t cut = rest.find('_');
    if (cut != std::string_view::npos && cut > 0) rest = rest.substr(0, cut);
    if (rest.empty()) return std::nullopt;
    return std::string(rest);
}

void Audio::InitSoundTableForScene(const SceneAudio* scene) {
    TypeClipTable.emplace();
    // sceneSeconds restarts with the scene, so a stamp of 120 s kept from the last one would block
    // that sound until the new scene had run as long.
    SoundDelayTable.emplace();
    if (!scene) {
        engine::log::error("Unable to load sounds for Current Scene! " +
                           engine::World::current().activeScene().name);
        return;
    }
    for (const engine::AudioClipPtr& clip : scene->AllClips) {
        if (!clip) continue;
        if (auto id = SoundIdOf(clip->name())) (*TypeClipTable)[*id].push_back(clip);
    }
    SetBGMusic(scene->BGMusic);
    if (auto* music = MusicSource.get()) {
        if (scene->bSetBGMusicAtStart)
            music->play();
        else
            music->stop();
    }
}

bool Audio::PlaySound(std::string_view sound, int index, ESFXType type) {
    if (SFXVolume() == 0.f || !TypeClipTable) return false;
    engine::AudioSource* source = nullptr;
    if (type == ESFXType::INGAME)
        source = SFXSource.get();
    else if (type == ESFXType::UI)
        source = UISource.get();
    else
        return false;
    if (!source) return false;
    auto it = TypeClipTable->find(std::string(sound));
    if (it == TypeClipTable->end()) return false;
    const std::vector<engine::AudioClipPtr>& clips = it->second;
    engine::AudioClipPtr clip =
        index < 0 ? ExtensionMethods::Random(clips) : ExtensionMethods::GetSafe(clips, index);
    if (!clip) return false;

    // With no global interval the chosen clip's own length counts, so variants of one sound can
    // wait differently.
    float interval = GlobalSoundDelayValue > 0.f ? GlobalSoundDelayValue : clip->length();
    float now = sceneSeconds();
    if (SoundDelayTable) {
        auto last = SoundDelayTable->find(std::string(sound));
        // With an interval of 0.1 s and a last play at 5.0, a call at 5.05 is refused and one at
        // 5.2 passes. A refused call leaves the stamp alone, so rapid calls cannot postpone the
        // next play.
        if (last != SoundDelayTable->end() && !(last->second + interval < now)) return false;
        (*SoundDelayTable)[std::string(sound)] = now;
    } else {
        engine::log::error("[ERROR] SoundManager Error! SoundDelayTable is nt initilized!");
    }
    source->playOneShot(clip);
    return true;
}

void Audio::PlaySound(const engine::AudioClipPtr& clip) {
    if (auto* sfx = SFXSource.get(); sfx && clip) sfx->playOneShot(clip);
}

void Audio::PlaySoundWithDelay(std::string sound, int index, float delay) {
    startCoroutine(PlayLater(std::move(sound), index, delay));
}

// Takes the string by value because the routine outlives the call that started it. Volume and
// interval are checked when the wait ends, not when the sound is requested.
engine::Task<> Audio::PlayLater(std::string sound, int index, float delay) {
    co_await engine::waitSeconds(delay);
    PlaySound(sound, index, ESFXType::INGAME);
}

void Audio::SetBGMusic(const engine::AudioClipPtr& music) {
    // A null clip keeps the track already set, as when a scene has no music of its own.
    if (!music) return;
    if (auto* source = MusicSource.get()) source->setClip(music);
}

void Audio::PlayBGMusic(bool play) {
    engine::AudioSource* music = MusicSource.get();
    if (!music || !music->clip()) return;
    if (!play)
        music->stop();
    else if (BGMusicVolume() != 0.f)
        music->play();
}

void Audio::SetSFXVolume(float value) {
    Prefs::setFloat(kSoundVolume, value);
    if (auto* sfx = SFXSource.get()) sfx->setVolume(value);
}

void Audio::SetMusicVolume(float value) {
    Prefs::setFloat(kMusicVolume, value);
    engine::AudioSource* music = MusicSource.get();
    if (!music) return;
    music->setVolume(value);
    // PlayBGMusic will not start at zero volume, so raising the level here starts the track. Going
    // to zero does not stop it.
    if (value > 0.f && !music->isPlaying()) music->play();
}

// Works on the preferences alone: muting at 0.6 stores 0.6 as the last active volume and writes 0,
// which PlaySound by name reads on its next call; unmuting copies 0.6 back.
void Audio::ToggleSFXMute(bool mute) {
    if (!Get()) return;
    if (mute) {
        SetLastActiveSFXVolume(SFXVolume());
        Prefs::setFloat(kSoundVolume, 0.f);
    } else {
        Prefs::setFloat(kSoundVolume, LastActiveSFXVolume());
    }
}

void Audio::TemporaryDisableSounds(bool disable) {
    float v = disable ? 0.f : 1.f;
    if (SFXVolume() != 0.f)
        if (auto* sfx = SFXSource.get()) sfx->setVolume(v);
    if (BGMusicVolume() != 0.f)
        if (auto* music = MusicSource.get()) music->setVolume(v);
}

// Without an active manager the clips are not handed over, so Audio::Init has to come first.
void SceneAudio::start() {
    if (Audio* audio = Audio::Get()) audio->InitSoundTableForScene(this);
}

// Leaves the button reference and handle at their defaults: a copy has subscribed to nothing yet
// and must not undo the original's subscription.
PlayAudio::PlayAudio(const PlayAudio& other)
    : engine::Cloneable<PlayAudio>(other), OnEnableSound(other.OnEnableSound),
      OnDisableSound(other.OnDisableSound), OnClickSound(other.OnClickSound), Type(other.Type),
      bOnScreenOnly(other.bOnScreenOnly) {}

void PlayAudio::onEnable() {
    if (!OnClickSound.empty())
        if (auto* button = getComponent<engine::Button>()) {
            clickHandle = button->onClick.subscribe([this] { OnButtonClick(); });
            // Remembered so that onDisable unsubscribes from this very button; the callback holds
            // a raw this.
            subscribedButton = button;
        }
    Play(OnEnableSound);
}

void PlayAudio::onDisable() {
    if (auto* button = subscribedButton.get()) button->onClick.unsubscribe(clickHandle);
    subscribedButton.reset();
    Play(OnDisableSound);
}

void PlayAudio::OnButtonClick() {
    Play(OnClickSound);
}

void PlayAudio::Play(const std::string& sound) {
    if (sound.empty()) return;
    // Without a main camera the on-screen test is skipped and the sound plays.
    if (bOnScreenOnly)
        if (ScreenCamera* cam = ScreenCamera::Main())
            if (!ExtensionMethods::IsOnScreen(cam, transform().position(), 0, 0)) return;
    if (Audio* audio = Audio::Get()) audio->PlaySound(sound, -1, Type);
}

} // namespace Vornkit
