/*
 * Places one ground spot beneath a transform, shrinking and fading it with height.
 */
#include "platform/render/BlobShadow.h"

namespace engine {

void BlobShadow::submit(DrawList& list) const {
    const Transform* t = follow ? follow.get() : &transform();
    Vec3 p = t->position();
    float height = p.y - groundHeight;
    if (height < -0.05f || height > fadeHeight) return;
    Vec2 offset{p.x - groundCentre.x, p.z - groundCentre.z};
    if (glm::length(offset) > groundRadius) return;
    float fade = 1.f - glm::clamp(height / fadeHeight, 0.f, 1.f);
    // At height 1.5 with fadeHeight 3, fade is 0.5, giving 85% radius and half opacity.
    list.addGroundSpot({p.x, groundHeight + 0.01f, p.z}, radius * (0.7f + 0.3f * fade),
                       Color{0, 0, 0, opacity * fade});
}

} // namespace engine
