#pragma once
// Removes a one-shot effect's object once its particles have all gone.
#include "platform/scene/Component.h"

#include "platform/render/ParticleSystem.h"

class ParticlesAutoDestroy : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem> ps;
    void start() override;
    void update() override;
};
