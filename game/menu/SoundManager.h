#pragma once
// The game's sound effects by id (0 punch, 1 kick, 2 enemy knocked out, 3 swing, 4 upgrade,
// 5 skin unlock, 6 skill unlock, 7 win, 8 barrel). Each template source gets a pool of twenty
// ready copies made at start, so a fight never creates sound objects: a played source rests
// for one second of game time before it returns to the end of its pool. Requests reach it
// through GameSound::play (combat and flow code) or PlaySound.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

#include <list>
#include <vector>

class SoundManager : public engine::Component {
  public:
    static inline engine::PerEngine<engine::Ref<SoundManager>> instance;
    static constexpr int kPoolSize = 20;

    // Template source of effect id i (clip, volume and settings are copied from it).
    std::vector<engine::Ref<engine::AudioSource>> sounds;
    // Idle copies of template i, in the order they are taken.
    std::vector<std::list<engine::Ref<engine::AudioSource>>> soundsPool;

    // Plays effect `type` at `pitch`; run on the sound manager. An empty pool drops the effect.
    engine::Task<> play(int type, float pitch);
    void PlaySound(int type) { PlaySound(type, 1.f); }
    void PlaySound(int type, float pitch);

    // The menu's sound switch: "soundOn" 1 mutes everything (listener volume 0), else 1.
    static void ApplySoundSwitch();
    // Flips "soundOn" and applies it.
    static void ToggleSoundSwitch();

    void onAdded() override; // publishes instance

    void start() override;
    void onDestroy() override;

  private:
    engine::EventHandle request_ = 0;
    bool listening_ = false;
};

// The effect ids and the generated clip each template plays.
struct GameSoundClip {
    int id;
    const char* clip;
    float volume;
};
inline constexpr GameSoundClip kGameSoundClips[] = {
    {0, "sfx_punch", 0.9f},        {1, "sfx_kick", 1.f},     {2, "sfx_knockdown", 1.f},
    {3, "sfx_swing", 0.5f},        {4, "sfx_upgrade", 0.8f}, {5, "sfx_unlock", 0.9f},
    {6, "sfx_skill_unlock", 0.9f}, {7, "sfx_win", 0.9f},     {8, "sfx_explosion", 1.f},
};

// The game scene's sound manager object "SoundManager" with its nine template children.
SoundManager& createSoundManager();
