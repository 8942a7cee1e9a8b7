#pragma once
// Pointer events of the UI canvas. A component receives an event by implementing one of these
// small interfaces; the event goes to the topmost graphic under the pointer that is active and
// not blocked by a UI group, and from there to the nearest object (itself or a parent) that has
// a receiver for that event.
#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vec2 position{0.f};      // screen pixels, origin bottom left
    Vec2 delta{0.f};         // movement since the last event
    Vec2 pressPosition{0.f}; // where the press began
    bool dragging = false;   // the press has moved past the drag threshold
    int pointerId = 0;
    Ref<GameObject> pressed; // the object that received the press, if any
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& event) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& event) = 0;
};
// A press and a release over the same receiver.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& event) = 0;
};
class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& event) = 0;
};
class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& event) = 0;
};
// Begin, every move, and end of a drag that started on the receiver.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(PointerEventData&) {}
    virtual void onDrag(PointerEventData& event) = 0;
    virtual void onEndDrag(PointerEventData&) {}
};

} // namespace engine
