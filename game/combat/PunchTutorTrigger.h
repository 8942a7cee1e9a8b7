#pragma once
// Opens the punch tutorial the first time the player walks into it.
#include "platform/scene/Component.h"

class PunchTutorTrigger : public engine::Component {
  public:
    bool _enabled = false;
    void onTriggerEnter(engine::Collider& other) override;
};
