#pragma once
// Fits its UI rectangle to the device's safe area (the part of the screen without notches or
// rounded corners), and follows it when it changes.
#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/scene/Component.h"

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

namespace Vornkit {

class UISafeArea : public engine::Component {
  public:
    engine::RectTransform* Panel = nullptr;
    engine::ScreenRect LastSafeArea{};
    bool ConformX = true;
    bool ConformY = true;

    // A new panel "SafeArea" under `screen` (a rectangle over the whole screen) that keeps to the
    // safe area: a screen's content goes in it, its full-screen backing stays outside.
    static engine::Transform& panel(engine::Transform& screen);

    // Pixels between the top of the safe area and the top of the screen.
    float TopCutoutArea() const { return topCutoutArea_; }

    void awake() override;
    void update() override;

  private:
    void Refresh();
    void ApplySafeArea(engine::ScreenRect r);
    float topCutoutArea_ = 0.f;
    engine::Vec2 appliedScreen_{0.f}; // the screen size the anchors were worked out for
    int appliedConform_ = -1;         // the ConformX | ConformY << 1 they were worked out with
};

} // namespace Vornkit
