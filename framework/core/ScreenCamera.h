#pragma once
// What the framework needs of a camera: projecting world points to the screen. Main() is the
// renderer's main camera; tests and tools may install a lookup of their own.
#include "platform/core/Math.h"

#include <functional>

namespace Vornkit {

class ScreenCamera {
  public:
    virtual ~ScreenCamera() = default;
    // Screen pixels (origin bottom left) and depth in z.
    virtual engine::Vec3 WorldToScreenPoint(engine::Vec3 world) const = 0;
    // Viewport coordinates (0 … 1 across the screen) and depth in z.
    virtual engine::Vec3 WorldToViewportPoint(engine::Vec3 world) const = 0;

    // The scene's main camera, or null. The adapter it returns is reused by later calls.
    static ScreenCamera* Main();
    static void SetMainCameraLookup(std::function<ScreenCamera*()> lookup);
};

} // namespace Vornkit
