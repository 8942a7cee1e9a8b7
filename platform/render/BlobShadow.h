#pragma once
// A soft dark spot on the ground under a character, so its height above the floor reads at a
// glance. It sits under `follow` (or its own object) on the plane y = groundHeight and fades as
// the character rises; it disappears below the ground (a fighter falling off the arena).
#include "platform/render/DrawList.h"
#include "platform/scene/Transform.h"

namespace engine {

class BlobShadow : public Cloneable<BlobShadow, Drawable> {
  public:
    Ref<Transform> follow;
    float groundHeight = 0.f;
    float radius = 0.45f;
    float opacity = 0.35f;
    float fadeHeight = 3.f; // gone at this height above the ground
    // The spot is only drawn within this distance from the ground's centre (edge of the arena).
    Vec3 groundCentre{0.f};
    float groundRadius = 1e9f;

    void submit(DrawList& list) const override;
};

} // namespace engine
