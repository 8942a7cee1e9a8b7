#pragma once
// A UI button: raises onClick on a press and release over it while interactable (and every UI
// group above it is interactable). Its target graphic (the image on the same object unless set)
// shows the normal, pressed or disabled tint.
#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class Button : public Cloneable<Button>,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerEnterHandler,
               public PointerExitHandler {
  public:
    Event<> onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable itself and through every UI group above it.
    bool isInteractable() const;
    bool isPressed() const { return pressed_ && hovered_; }

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onPointerClick(PointerEventData& e) override;
    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;

  private:
    void applyTint();
    bool pressed_ = false, hovered_ = false;
};

} // namespace engine
