/*
 * Three independent components share this header: one reacts to press and release, the other two
 * subscribe to a button's click event and keep the handle needed to unsubscribe.
 */
#pragma once
// Small button helpers: an attention animation that pauses while the button is held
// (NeedClickButton), a click sound for every button (ButtonClickSound) and a base for button
// handlers (UIButtonClick).
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Animator;
class Button;
} // namespace engine

namespace Vornkit {

class ButtonAnimation;

class NeedClickButton : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler {
  public:
    engine::Ref<engine::Animator> ButtonAnimator;
    // Supplies the length of the wait after a release; without it the wait is 0 seconds.
    engine::Ref<Vornkit::ButtonAnimation> ButtonAnimation;
    // While false, presses and releases are ignored and leave the animator alone.
    bool bIsOn = true;

    void TurnOn();
    void TurnOffForever();
    void OnButtonDown(engine::PointerEventData& eventData);
    void OnButtonUp(engine::PointerEventData& eventData);

    void onPointerDown(engine::PointerEventData& e) override { OnButtonDown(e); }
    void onPointerUp(engine::PointerEventData& e) override { OnButtonUp(e); }

  private:
    engine::Task<> EnableAnimatorAfter(float seconds);
    // The delayed restart of the animator, stopped by a new press or by TurnOffForever.
    engine::Coroutine pending_;
};

class ButtonClickSound : public engine::Component {
  public:
    engine::Ref<engine::Button> Button;
    void start() override;
    void onDestroy() override;

  private:
    engine::EventHandle click_ = 0;
};

class UIButtonClick : public engine::Component {
  public:
    engine::Ref<engine::Button> MyButton;

    // The engine callbacks forward to the routines below. A subclass overriding a routine should
    // call the base one, or the button lookup or subscription is lost.
    void awake() override { OnAwakeRoutine(); }
    void onEnable() override { OnEnableRoutine(); }
    void onDisable() override { OnDisableRoutine(); }

  protected:
    virtual void OnEnableRoutine();
    virtual void OnDisableRoutine();
    virtual void OnAwakeRoutine();
    virtual void OnButtonClick();

  private:
    engine::EventHandle click_ = 0;
    // True while click_ holds a live subscription, so enabling and disabling stay paired.
    bool listening_ = false;
};

} // namespace Vornkit
