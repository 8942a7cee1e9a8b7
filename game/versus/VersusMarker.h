#pragma once
// The mark of a versus player's fighter: a ring on the floor under it in the player's colour, and
// the seat's number over its head (a label on the screens' canvas, placed each frame where the
// head is seen). Both go when the fighter is out of the round.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Redirector;
namespace engine {
class Camera;
class RectTransform;
} // namespace engine

class VersusMarker : public engine::Component {
  public:
    // The colours of seats 1 to 4.
    static engine::Color seatColor(int seat);

    // --- set by the scene builder ---
    int seat = 0;
    engine::Ref<Redirector> fighter;
    engine::Ref<engine::GameObject> ring;     // the floor ring, moved under the hip
    engine::Ref<engine::RectTransform> label; // the seat number on the canvas
    engine::Ref<engine::Camera> camera;
    float floorHeight = 0.02f;

    void lateUpdate() override;
};
