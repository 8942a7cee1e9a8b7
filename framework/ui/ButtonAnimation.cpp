/*
 * Drives a button's scale from pointer events through one tween at a time. A press shrinks the
 * target, a release runs an overshoot followed by a settling step, and leaving while pressed
 * returns it to _startScale. New animations go through StopCurrent first, so two tweens do not
 * compete for the same scale.
 */
#include "framework/ui/ButtonAnimation.h"

#include "framework/ui/UIAnimations.h"
#include "platform/scene/GameObject.h"

namespace Vornkit {

void ButtonAnimation::awake() {
    if (!transformToScale) transformToScale = &transform();
    _startScale = bSetStartScale ? startScale : transformToScale->localScale();
}

void ButtonAnimation::onDestroy() {
    StopCurrent();
}

engine::Transform& ButtonAnimation::Target() {
    // Resolved again here because a call may come before awake has filled the reference.
    if (!transformToScale) transformToScale = &transform();
    return *transformToScale;
}

void ButtonAnimation::StopCurrent() {
    _currentTween.kill();
    _isTweeningInProgress = false;
}

void ButtonAnimation::onPointerDown(engine::PointerEventData&) {
    _isDown = true;
    PointerDown();
}

void ButtonAnimation::PointerDown() {
    RunDownAnimation(_startScale * pressScalePerc);
}

void ButtonAnimation::RunDownAnimation(engine::Vec3 scale) {
    StopCurrent();
    _isTweeningInProgress = true;
    engine::Ref<ButtonAnimation> self = this;
    _currentTween =
        anim::scaleTo(Target(), scale, pressDurationSec, TweenOptions().realtime(true).done([self] {
            if (self) self->_isTweeningInProgress = false;
        }));
}

void ButtonAnimation::onPointerUp(engine::PointerEventData&) {
    // After a slide-off has cleared _isDown, the later release plays no overshoot.
    if (!_isDown) return;
    _isDown = false;
    PointerUp();
}

void ButtonAnimation::PointerUp() {
    RunUpAnimation(isScaleUp, _startScale);
}

// With default settings and a scale of 1, this grows to 1.03 in 0.18 s and settles at 1 in 0.12 s.
void ButtonAnimation::RunUpAnimation(bool up, engine::Vec3 scale) {
    StopCurrent();
    // With up false the running tween is stopped and the scale stays where it was.
    if (!up) return;
    _isTweeningInProgress = true;
    engine::Ref<ButtonAnimation> self = this;
    // Two steps: overshoot, then settle; the handle follows the running step.
    _currentTween = anim::scaleTo(Target(), scale * releaseScalePerc, 0.6f * releaseDurationSec,
                                  TweenOptions().realtime(true).done([self, scale] {
                                      if (!self) return;
                                      // Storing the second handle lets StopCurrent end the
                                      // settling step too.
                                      self->_currentTween = anim::scaleTo(
                                          self->Target(), scale, 0.4f * self->releaseDurationSec,
                                          TweenOptions().realtime().done([self] {
                                              if (self) self->_isTweeningInProgress = false;
                                          }));
                                  }));
}

void ButtonAnimation::onPointerExit(engine::PointerEventData& e) {
    if (e.dragging || !_isDown) return;
    const engine::Vec3 s = Target().localScale();
    const float dx = s.x - _startScale.x, dy = s.y - _startScale.y;
    // Within about 0.00001 of the start scale there is nothing to ease back, and the press stays
    // active.
    if (dx * dx + dy * dy < 1e-10f) return;
    _isDown = false;
    StopCurrent();
    _currentTween = anim::scaleTo(Target(), _startScale, 0.1f);
}

} // namespace Vornkit
