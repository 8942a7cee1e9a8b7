/*
 * Combines the settings of the enabled groups on an object and its ancestors, walking the parent
 * chain anew on each query.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"

namespace engine {
namespace {
template <class Fn> void forEachGroupAbove(const GameObject& go, Fn fn) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>())
            if (g->enabled()) fn(*g);
}
} // namespace

float CanvasGroup::alphaOf(const GameObject& go) {
    float a = 1.f;
    // Nested alphas multiply: 0.5 inside 0.5 gives 0.25, and no group at all gives 1.
    forEachGroupAbove(go, [&](CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::interactableAt(const GameObject& go) {
    bool on = true;
    // A single group that is off decides the result; an inner group cannot switch it on again.
    forEachGroupAbove(go, [&](CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::blocksRaycastsAt(const GameObject& go) {
    bool on = true;
    forEachGroupAbove(go, [&](CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

} // namespace engine
