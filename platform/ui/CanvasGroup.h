#pragma once
// A UI group: settings that apply to a whole subtree. Its alpha multiplies the alpha of every
// graphic below it; without blocksRaycasts the subtree lets the pointer through to what lies
// beneath; without interactable the buttons and sliders below it do not react.
#include "platform/scene/Component.h"

namespace engine {

class CanvasGroup : public Cloneable<CanvasGroup> {
  public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Products over the groups on an object and all its parents.
    static float alphaOf(const GameObject& go);
    static bool interactableAt(const GameObject& go);
    static bool blocksRaycastsAt(const GameObject& go);
};

} // namespace engine
