#pragma once
// Keeps its object at a target transform's position plus a world offset, after the animation and
// after every physics step: markers such as the point other characters look at and walk to, which
// live outside the moving body's subtree.
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class PointFollower : public Component {
  public:
    Ref<Transform> target;
    Vec3 offset{0};

    // Moves onto the target now.
    void follow();

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override { follow(); }

  private:
    EventHandle hook_ = 0;
    bool hooked_ = false;
};

} // namespace engine
