/*
 * Plays effects from pools of sources copied once from templates. A request, by event or direct
 * call, starts a coroutine that borrows a source, waits and returns it. createSoundManager() must
 * fill `sounds` before start() builds the pools from it.
 */
#include "game/menu/SoundManager.h"
#include "game/state/StoredNumbers.h"

#include "game/state/GameSound.h"
#include "platform/audio/AudioListener.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <string>

void SoundManager::onAdded() {
    instance = this;
}

void SoundManager::start() {
    soundsPool.assign(sounds.size(), {});
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        engine::AudioSource* source = sounds[i].get();
        // An empty entry keeps an empty pool, so later ids do not shift.
        if (!source) continue;
        for (int n = 0; n < kPoolSize; ++n) {
            engine::GameObject& copy = engine::instantiate(source->gameObject(), &transform());
            copy.setName(source->gameObject().name() + " " + std::to_string(n));
            soundsPool[i].emplace_back(copy.getComponent<engine::AudioSource>());
        }
    }
    request_ = GameSound::requested.subscribe([self = engine::Ref<SoundManager>(this)](int id, float pitch) {
        if (SoundManager* m = self.get()) m->PlaySound(id, pitch);
    });
    listening_ = true;
    ApplySoundSwitch();
}

void SoundManager::onDestroy() {
    if (listening_) GameSound::requested.unsubscribe(request_);
    listening_ = false;
    // A newer manager may have taken over `instance`; only its current holder clears it.
    if (instance.get() == this) instance.reset();
}

void SoundManager::PlaySound(int type, float pitch) {
    startCoroutine(play(type, pitch));
}

engine::Task<> SoundManager::play(int type, float pitch) {
    if (type < 0 || type >= static_cast<int>(soundsPool.size())) co_return;
    // This reference is held across the wait, so soundsPool must not be resized while effects
    // play.
    auto& pool = soundsPool[static_cast<std::size_t>(type)];
    if (pool.empty()) co_return;
    engine::Ref<engine::AudioSource> source = pool.front();
    pool.pop_front();
    if (engine::AudioSource* s = source.get()) {
        s->setPitch(pitch);
        s->play();
    }
    // With twenty copies, a twenty-first request for the same effect within this second is
    // dropped.
    co_await engine::waitSeconds(1.0);
    pool.push_back(source);
}

void SoundManager::ApplySoundSwitch() {
    const float muted = static_cast<float>(stored::kSoundOn.readInt());
    // The clamp keeps odd stored values in range: 5 gives -4, hence 0.
    engine::AudioListener::setVolume(std::clamp(1.f - muted, 0.f, 1.f));
}

void SoundManager::ToggleSoundSwitch() {
    engine::Prefs::setInt("soundOn", stored::kSoundOn.readInt() == 0 ? 1 : 0);
    ApplySoundSwitch();
}

SoundManager& createSoundManager() {
    engine::World& world = engine::World::current();
    world.beginAwakeBatch();
    engine::GameObject& go = engine::GameObject::create("SoundManager");
    auto& manager = go.addComponent<SoundManager>();
    engine::GameObject& templates = engine::GameObject::create("Templates", &go.transform());
    // Only the position in the table sets the effect id, as `id` is not read here; keep the rows
    // in id order.
    for (const GameSoundClip& c : kGameSoundClips) {
        engine::GameObject& t = engine::GameObject::create(c.clip, &templates.transform());
        auto& source = t.addComponent<engine::AudioSource>();
        source.setClip(engine::AudioClip::named(c.clip));
        source.setVolume(c.volume);
        manager.sounds.emplace_back(&source);
    }
    world.endAwakeBatch();
    return manager;
}
