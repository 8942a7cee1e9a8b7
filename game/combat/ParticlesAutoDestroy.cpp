/*
 * Destroys the whole object, not just this component, when its particle system is missing or no
 * longer alive.
 */
#include "game/combat/ParticlesAutoDestroy.h"

#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

void ParticlesAutoDestroy::start() {
    ps = getComponent<engine::ParticleSystem>();
}

void ParticlesAutoDestroy::update() {
    engine::ParticleSystem* p = ps.get();
    if (!p || !p->isAlive()) engine::destroy(&gameObject());
}
