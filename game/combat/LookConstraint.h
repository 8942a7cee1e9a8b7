#pragma once
// Keeps its object turned towards another every frame.
#include "platform/scene/Component.h"

class LookConstraint : public engine::Component {
  public:
    engine::Ref<engine::Transform> lookAt;
    void update() override;
};
