/*
 * Switches a rectangle between its two stored placements, writing to it only when the wanted
 * orientation differs from the one applied last.
 */
#include "platform/ui/OrientedRect.h"

#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

void applyPlacement(RectTransform& rect, const RectPlacement& p) {
    rect.setAnchors(p.anchorMin, p.anchorMax);
    rect.setPivot(p.pivot);
    rect.setSizeDelta(p.size);
    rect.setAnchoredPosition(p.offset);
    if (p.fontSize > 0)
        if (Text* t = rect.getComponent<Text>()) t->fontSize = p.fontSize;
}

void OrientedRect::apply(RectTransform& rect) {
    // Without a landscape placement this stays false, so the portrait one serves both
    // orientations.
    const bool wide = landscape && Screen::landscape();
    if (applied_ == static_cast<int>(wide)) return;
    applied_ = static_cast<int>(wide);
    applyPlacement(rect, wide ? *landscape : portrait);
}

} // namespace engine
