#include "game/menu/MenuCover.h"

#include "platform/scene/GameObject.h"

void MenuCover::setCoveredShown(bool shown) {
    for (const auto& go : covered)
        if (engine::GameObject* g = go.get()) g->setActive(shown);
}
