#pragma once
// Fits its UI rectangle to the device's safe area (the part of the screen without notches or
// rounded corners), and follows it when it changes.
#include "platform/core/Screen.h"
#include "platform/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace Vornkit {

class UISafeArea : public engine::Component {
  public:
    engine::RectTransform* Panel = nullptr;
    engine::ScreenRect LastSafeArea{};
    bool ConformX = true;
    bool ConformY = true;

    // Pixels between the top of the safe area and the top of the screen.
    float TopCutoutArea() const { return topCutoutArea_; }

    void awake() override;
    void update() override;

  private:
    void Refresh();
    void ApplySafeArea(engine::ScreenRect r);
    float topCutoutArea_ = 0.f;
};

} // namespace Vornkit
