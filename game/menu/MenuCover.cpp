/*
 * Switches a list of fight objects off and on together, adding the rage gauge to that list once a
 * lookup finds one.
 */
#include "game/menu/MenuCover.h"

#include "game/skills/RageUI.h"
#include "platform/scene/GameObject.h"

void MenuCover::findRageGauge() {
    if (!coverRageGauge || rageFound_) return;
    if (RageUI* rage = engine::findObjectOfType<RageUI>(true)) {
        covered.push_back(&rage->gameObject());
        rageFound_ = true;
    }
}

void MenuCover::setCoveredShown(bool shown) {
    findRageGauge();
    for (const auto& go : covered)
        if (engine::GameObject* g = go.get()) g->setActive(shown);
}
