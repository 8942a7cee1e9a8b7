/*
 * Gives the sound source on its own object one random clip at start; without a source or sounds it
 * does nothing.
 */
#include "game/menu/BackgroundMusic.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"

void BackgroundMusic::start() {
    auto* source = getComponent<engine::AudioSource>();
    if (!source || sounds.empty()) return;
    source->setClip(
        sounds[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(sounds.size())))]);
    source->play();
}
