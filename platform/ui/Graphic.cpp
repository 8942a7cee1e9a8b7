/*
 * Computes the drawn colour afresh on each call, so a changed group alpha needs no notification.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

Color Graphic::effectiveColor() const {
    Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    c.a *= CanvasGroup::alphaOf(gameObject());
    return c;
}

} // namespace engine
