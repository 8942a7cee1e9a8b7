#pragma once
// An on-screen control that holds one of the input's virtual buttons ("Fire1", "Fire3") while
// a finger is on it. The game reads it as Input::getButton(name) like a key.
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

#include <string>

namespace engine {

class Transform;

class ScreenButton : public Cloneable<ScreenButton>, public PointerDownHandler, public PointerUpHandler {
  public:
    std::string buttonName = "Fire1"; // empty: it only keeps isHeld (a versus player's button)

    // Builds a round labelled button of `diameter` canvas units anchored at the bottom right.
    static ScreenButton& create(Transform& parent, std::string buttonName, std::string label,
                                Vec2 anchoredPosition, float diameter = 260.f);

    bool isHeld() const { return held_; }
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onDisable() override;

  private:
    void setHeld(bool held);
    bool held_ = false;
};

} // namespace engine
