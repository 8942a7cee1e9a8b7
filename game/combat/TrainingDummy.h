#pragma once
// A training dummy and the punch sensor that fells it: the dummy's bodies hang free from the
// start; CreateMyRagdoll stops its animation and lets it collapse.
#include "platform/scene/Component.h"

class TrainingDummy : public engine::Component {
  public:
    bool collapsed = false;
    void start() override;
    void CreateMyRagdoll();
};

// On the fists and feet of the player (the fight's or the practice controller's): a contact with
// a dummy part (layer 9) during a punch or attack collapses that dummy.
class FightColliders : public engine::Component {
  public:
    void onCollisionEnter(const engine::Collision& collision) override;
};
