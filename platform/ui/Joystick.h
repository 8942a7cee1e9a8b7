#pragma once
// The fixed on-screen joystick: a round base with a handle. Pressing inside the base and
// dragging moves the handle; releasing centres it. The handle's local position is the stick,
// each axis in [-1, 1] (the handle sits under a holder scaled to the base radius, so it is drawn
// where the thumb is). While no finger holds it, the keyboard and gamepad move it through
// Input::moveAxis().
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class RectTransform;
class Transform;

class Joystick : public Cloneable<Joystick>,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public DragHandler {
  public:
    // Stick lengths below this read as zero.
    float deadZone = 0.f;
    // How far the handle may travel, as a fraction of the base radius.
    float handleRange = 1.f;
    // The keyboard and gamepad move the handle while no finger holds it (off for the sticks of
    // versus players, whose keys drive seats of their own).
    bool followsKeys = true;

    // Builds the look under `parent`: base image of `diameter` canvas units at the bottom-left
    // anchor with `anchoredPosition`, holder and handle. Returns the joystick.
    static Joystick& create(Transform& parent, Vec2 anchoredPosition, float diameter = 360.f);

    // The stick, each axis in [-1, 1] (the handle's local position).
    Vec2 direction() const;
    Transform* handle() const;
    bool isHeld() const { return held_; }

    void update() override;
    void onDisable() override;
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;

  private:
    void moveHandleTo(Vec2 screen);
    Vec2 heldPosition() const;
    void setStick(Vec2 stick);
    Ref<Transform> handle_;
    bool held_ = false;
    int pointerId_ = 0; // the finger (or the mouse) holding it
};

} // namespace engine
