/*
 * Pointer handlers track the pressed state and hand over to PointerDown and PointerUp, which
 * subclasses can override, while RunDownAnimation and RunUpAnimation can also be called directly
 * with another scale.
 */
#pragma once
// Press-and-release scale animation for a button: shrinks while pressed, overshoots and settles
// on release, independent of the time scale; sliding off a pressed button eases it back.
#include "framework/ui/UIAnimations.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace Vornkit {

class ButtonAnimation : public engine::Cloneable<ButtonAnimation>,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::PointerExitHandler {
  public:
    // The two scale factors multiply _startScale, not the scale at the moment of the event.
    float pressScalePerc = 0.95f;
    float pressDurationSec = 0.2f;
    float releaseScalePerc = 1.03f;
    // Covers both release steps: 60 percent for the overshoot, 40 percent for settling.
    float releaseDurationSec = 0.3f;
    // When true, awake takes startScale as the resting scale; otherwise it reads the target's
    // current one.
    bool bSetStartScale = false;
    engine::Vec3 startScale{1.f};
    engine::Ref<engine::Transform> transformToScale;
    bool isScaleUp = true;

    engine::Vec3 _startScale{1.f};
    TweenHandle _currentTween;
    bool _isDown = false;
    bool _isTweeningInProgress = false;

    // Call it after awake, which overwrites _startScale; a running tween keeps its old goal.
    void SetStartScale(engine::Vec3 newStartScale) { _startScale = newStartScale; }
    void RunDownAnimation(engine::Vec3 scale);
    void RunUpAnimation(bool isScaleUpParam, engine::Vec3 scale);

    void awake() override;
    void onDestroy() override;
    void onPointerDown(engine::PointerEventData& e) override;
    void onPointerUp(engine::PointerEventData& e) override;
    void onPointerExit(engine::PointerEventData& e) override;

  protected:
    virtual void PointerDown();
    virtual void PointerUp();

  private:
    engine::Transform& Target();
    void StopCurrent();
};

} // namespace Vornkit
