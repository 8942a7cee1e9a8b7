/*
 * Builds the scene's sound objects in code, each a game object carrying a source and the component
 * that drives it. Both builders finish wiring their fields before closing the awake batch.
 */
#include "game/menu/GameMusic.h"

#include "game/menu/BackgroundMusic.h"
#include "game/menu/PlayLevelMusic.h"
#include "game/menu/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

BackgroundMusic& createBackgroundMusic() {
    engine::World& world = engine::World::current();
    world.beginAwakeBatch();
    engine::GameObject& go = engine::GameObject::create("bgMusic");
    auto& source = go.addComponent<engine::AudioSource>();
    // BackgroundMusic only sets the clip and plays it, so looping has to be switched on here.
    source.setLoop(true);
    source.setVolume(0.45f);
    auto& music = go.addComponent<BackgroundMusic>();
    // Must be filled before BackgroundMusic::start runs, which gives up on an empty list.
    music.sounds = {engine::AudioClip::named("music_menu"), engine::AudioClip::named("music_fight")};
    world.endAwakeBatch();
    return music;
}

PlayLevelMusic& createLevelSound() {
    engine::World& world = engine::World::current();
    world.beginAwakeBatch();
    engine::GameObject& go = engine::GameObject::create("LevelSound");
    auto& source = go.addComponent<engine::AudioSource>();
    source.setClip(engine::AudioClip::named("arena_ambience"));
    source.setVolume(0.35f);
    auto& level = go.addComponent<PlayLevelMusic>();
    // This component is handed its source through a field, whereas BackgroundMusic looks its own
    // up.
    level.mysou = &source;
    world.endAwakeBatch();
    return level;
}

void createGameSound() {
    createSoundManager();
    createBackgroundMusic();
    createLevelSound();
}
