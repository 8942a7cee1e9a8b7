/*
 * Maps the punch charge to a height between the two marker positions and moves the marker part of
 * the way there each frame.
 */
#include "game/skills/RageUI.h"

#include "game/combat/FighterController.h"
#include "platform/scene/Time.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

void RageUI::lateUpdate() {
    engine::RectTransform* marker = range.get();
    if (!marker) return;
    float r =
        std::clamp(std::clamp(FighterController::force.value(), 0.f, kFullCharge) / kFullCharge, 0.f, 1.f);
    engine::Vec2 target(0, minMaxPos.x + r * (minMaxPos.y - minMaxPos.x));
    // A frame of 0.1 s covers 30% of the remaining distance; the cap at 1 keeps a long frame from
    // overshooting.
    float k = std::min(1.f, std::max(0.f, 3.f * engine::Time::deltaTime()));
    engine::Vec2 from = marker->anchoredPosition();
    marker->setAnchoredPosition(from + (target - from) * k);
}
