/*
 * Creates the scene's sound objects in code, each music object with an audio source and the
 * component that uses it. Both music builders fill in the fields inside an awake batch and return
 * the new component; createGameSound runs them after the sound manager.
 */
#include "game/menu/GameMusic.h"

#include "game/menu/SoundManager.h"
#include "game/menu/bgMusic.h"
#include "game/menu/playLevelMusic.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

bgMusic& createBackgroundMusic() {
    engine::World& world = engine::World::current();
    world.beginAwakeBatch();
    engine::GameObject& go = engine::GameObject::create("bgMusic");
    auto& source = go.addComponent<engine::AudioSource>();
    source.setLoop(true);
    source.setVolume(0.45f);
    auto& music = go.addComponent<bgMusic>();
    // The loops go to the component as a list; the source itself gets no clip here.
    music.sounds = {engine::AudioClip::named("music_menu"), engine::AudioClip::named("music_fight")};
    world.endAwakeBatch();
    return music;
}

playLevelMusic& createLevelSound() {
    engine::World& world = engine::World::current();
    world.beginAwakeBatch();
    engine::GameObject& go = engine::GameObject::create("LevelSound");
    auto& source = go.addComponent<engine::AudioSource>();
    source.setClip(engine::AudioClip::named("arena_ambience"));
    source.setVolume(0.35f);
    auto& level = go.addComponent<playLevelMusic>();
    // Unlike bgMusic, this component is handed its source explicitly.
    level.mysou = &source;
    world.endAwakeBatch();
    return level;
}

void createGameSound() {
    createSoundManager();
    createBackgroundMusic();
    createLevelSound();
}
