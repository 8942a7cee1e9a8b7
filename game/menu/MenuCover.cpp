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
    if (shown)
        for (const auto& other : alsoCovering)
            if (other && other->isActiveAndEnabled()) return;
    for (const auto& go : covered)
        if (engine::GameObject* g = go.get()) g->setActive(shown);
}
