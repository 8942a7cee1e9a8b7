#pragma once
// Slides and/or scales one UI element between a hidden and a shown pose, independent of the time
// scale; hiding can deactivate the element when it ends.
#include "framework/ui/UIAnimations.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace Vornkit {

class UIShowHideElement : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> RectTransform;
    bool bMove = false;
    engine::Vec2 HiddenPosition{0.f}, ShownPosition{0.f};
    bool bScale = false;
    engine::Vec3 HiddenScale{0.f}, ShownScale{1.f};
    float Duration = 0.3f;
    float Delay = 0.f;
    engine::Ease Ease = engine::Ease::Unset;
    bool DisableAfterHide = true;

    void Show(bool bFromHidden);
    void Hide(bool bFromShown);

    void awake() override;
    void onDestroy() override;

  private:
    engine::RectTransform* Rect();
    void StopAnimations();
};

} // namespace Vornkit
