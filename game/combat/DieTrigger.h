#pragma once
// A death zone: the player who touches it is knocked down and lost; an enemy is removed from the
// level and paid for.
#include "platform/scene/Component.h"

class DieTrigger : public engine::Component {
  public:
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    void touched(engine::GameObject& other);
};
