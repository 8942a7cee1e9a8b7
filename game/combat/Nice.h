#pragma once
// A loose object: held still until the player touches it, then it falls free and fires once.
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include "platform/physics/Rigidbody.h"

class Nice : public engine::Component {
  public:
    engine::Event<> collide;
    engine::Ref<engine::Rigidbody> body;
    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;
};
