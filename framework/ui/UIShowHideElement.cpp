/*
 * Tweens an element's anchored position, its scale or both towards a shown or a hidden pose. Show
 * cancels running animations and activates the object first; Hide may deactivate it on completion.
 */
#include "framework/ui/UIShowHideElement.h"

#include "framework/ui/UIAnimations.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Vornkit {

void UIShowHideElement::awake() {
    RectTransform = getComponent<engine::RectTransform>();
}

void UIShowHideElement::onDestroy() {
    StopAnimations();
}

engine::RectTransform* UIShowHideElement::Rect() {
    if (!RectTransform) RectTransform = getComponent<engine::RectTransform>();
    return RectTransform.get();
}

void UIShowHideElement::StopAnimations() {
    if (engine::RectTransform* r = RectTransform.get()) {
        anim::kill(r->transform());
    }
}

void UIShowHideElement::Show(bool bFromHidden) {
    engine::RectTransform* r = Rect();
    // A hide still in progress could otherwise deactivate the element after it was shown. Rect()
    // comes first because StopAnimations uses only the cached reference.
    StopAnimations();
    gameObject().setActive(true);
    if (!r) return;
    const TweenOptions o = TweenOptions().after(Delay).easing(Ease).realtime();
    if (bMove) {
        // The jump happens at once, before Delay; without it the slide starts from the current
        // position.
        if (bFromHidden) r->setAnchoredPosition(HiddenPosition);
        anim::anchorTo(*r, ShownPosition, Duration, o);
    }
    if (bScale) anim::scaleTo(r->transform(), ShownScale, Duration, o);
}

void UIShowHideElement::Hide(bool bFromShown) {
    engine::RectTransform* r = Rect();
    if (!r) return;
    TweenOptions o = TweenOptions().after(Delay).easing(Ease).realtime();
    // Deactivation hangs on a tween ending, so it needs bMove or bScale. With both set it runs
    // twice, harmlessly.
    o.onComplete = [ref = engine::Ref<UIShowHideElement>(this)] {
        if (ref && ref->DisableAfterHide) ref->gameObject().setActive(false);
    };
    if (bMove) {
        if (bFromShown) r->setAnchoredPosition(ShownPosition);
        anim::anchorTo(*r, HiddenPosition, Duration, o);
    }
    if (bScale) anim::scaleTo(r->transform(), HiddenScale, Duration, o);
}

} // namespace Vornkit
