#pragma once
// The common base of the player's and the enemies' controllers.
#include "platform/scene/Component.h"

class CharController : public engine::Component {
  public:
    // The current animation state is tagged "attack"; kept up to date by the concrete controller.
    bool isAttacking = false;
    // Called by the hit controller on a knock-down.
    virtual void Die() {}
};
