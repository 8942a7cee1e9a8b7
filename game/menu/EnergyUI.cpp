/*
 * Eases the shown charge towards its target every frame; an empty charge settles at 100 of 500, a
 * fifth of the bar.
 */
#include "game/menu/EnergyUI.h"

#include "game/combat/FighterController.h"
#include "platform/scene/Time.h"

#include <algorithm>

void EnergyUI::update() {
    float target = std::clamp(FighterController::force.value(), 100.f, 500.f);
    // Capping the factor at 1 keeps a frame longer than a third of a second from overshooting.
    val += (target - val) * std::clamp(3.f * engine::Time::deltaTime(), 0.f, 1.f);
    if (engine::Image* bar = energyBar.get()) bar->setFillAmount(val / 500.f);
    if (engine::RectTransform* mark = lightning.get()) mark->setAnchoredPosition({val / 500.f * travel, 0.f});
}
