/*
 * Creates the sound objects the framework works with. The manager is built once, on an object kept
 * across scene loads, so a repeated call changes nothing; the clip table is a plain scene object
 * and a new one is made on each call.
 */
#include "game/scenes/FrameworkAudio.h"

#include "framework/core/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"

namespace scenes {
namespace {

engine::AudioSource& childSource(engine::GameObject& parent, const char* name) {
    return engine::GameObject::create(name, &parent.transform()).addComponent<engine::AudioSource>();
}

} // namespace

void ensureFrameworkAudio() {
    if (Vornkit::Audio::Get()) return;
    engine::GameObject& go = engine::GameObject::create("Audio");
    go.dontDestroyOnLoad();
    auto& audio = go.addComponent<Vornkit::Audio>();
    audio.SFXSource = &childSource(go, "SFXSource");
    audio.UISource = &childSource(go, "UISource");
    auto& music = childSource(go, "MusicSource");
    music.setLoop(true);
    audio.MusicSource = &music;
    // Runs last, when the three sources above are already assigned.
    audio.Init();
}

void addSceneAudio() {
    auto& table = engine::GameObject::create("SceneAudio").addComponent<Vornkit::SceneAudio>();
    table.AllClips = {engine::AudioClip::named("S_Click"), engine::AudioClip::named("S_CoinLand")};
    table.bSetBGMusicAtStart = false; // the game's own music player runs the music
}

} // namespace scenes
