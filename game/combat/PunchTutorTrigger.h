#pragma once
// Opens the punch tutorial the first time the player walks into it.
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

class PunchTutorTrigger : public engine::Component {
  public:
    // Raised when the player first walks in (the menu shows the punch tutorial).
    static inline engine::EngineEvent<> tutorRequested;
    bool _enabled = false;
    void onTriggerEnter(engine::Collider& other) override;
};
