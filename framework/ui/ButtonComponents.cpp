/*
 * Connects buttons to an attention animator, a click sound and an overridable click handler,
 * pairing subscriptions with an unsubscribe when the component is disabled or destroyed.
 */
#include "framework/ui/ButtonComponents.h"

#include "framework/ui/ButtonAnimation.h"
#include "framework/ui/UIHost.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace Vornkit {

void NeedClickButton::TurnOn() {
    if (ButtonAnimator) ButtonAnimator->setEnabled(true);
    bIsOn = true;
}

void NeedClickButton::TurnOffForever() {
    // Cleared along with stopping the pending wait, so neither a later release nor that wait
    // switches the animator back on; TurnOn can.
    bIsOn = false;
    pending_.stop();
    if (ButtonAnimator) ButtonAnimator->setEnabled(false);
}

void NeedClickButton::OnButtonDown(engine::PointerEventData&) {
    if (!bIsOn) return;
    pending_.stop();
    if (ButtonAnimator) ButtonAnimator->setEnabled(false);
}

void NeedClickButton::OnButtonUp(engine::PointerEventData&) {
    if (!bIsOn) return;
    // Gives the release tween time to finish, 0.3 s by default, before the animator resumes.
    const float delay = ButtonAnimation ? ButtonAnimation->releaseDurationSec : 0.f;
    pending_ = startCoroutine(EnableAnimatorAfter(delay));
}

engine::Task<> NeedClickButton::EnableAnimatorAfter(float seconds) {
    co_await engine::waitSeconds(seconds);
    // Tested again because bIsOn may have changed during the wait.
    if (ButtonAnimator && bIsOn) ButtonAnimator->setEnabled(true);
}

void ButtonClickSound::start() {
    Button = getComponent<engine::Button>();
    if (Button)
        click_ = Button->onClick.subscribe([] {
            // The host may have no playSound set, so it is checked at each click.
            if (uiHost().playSound) uiHost().playSound("Click", true);
        });
}

void ButtonClickSound::onDestroy() {
    if (Button) Button->onClick.unsubscribe(click_);
}

void UIButtonClick::OnAwakeRoutine() {
    MyButton = getComponent<engine::Button>();
}

void UIButtonClick::OnEnableRoutine() {
    // The flag prevents a second subscription, which would handle one click twice.
    if (!MyButton || listening_) return;
    click_ = MyButton->onClick.subscribe([this] { OnButtonClick(); });
    listening_ = true;
}

void UIButtonClick::OnDisableRoutine() {
    if (!MyButton || !listening_) return;
    MyButton->onClick.unsubscribe(click_);
    listening_ = false;
}

void UIButtonClick::OnButtonClick() {
    engine::log::warning("Implement method in inherited scripts...");
}

} // namespace Vornkit
