#pragma once
// A perspective camera. It looks along its transform's forward (+Z) with +X to the right of the
// picture and +Y up. Screen points are pixels with the origin at the bottom left and z the
// distance in front of the camera in world units; viewport points run from 0 to 1.
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
};

class Camera : public Cloneable<Camera> {
  public:
    // Degrees across the picture's longer side: vertical in portrait, horizontal in landscape, so
    // that a phone turned sideways shows the same scene across its width as it did down its height.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Color backgroundColor{0.53f, 0.78f, 0.95f, 1.f};
    // With alpha above 0 the background is a vertical gradient from backgroundColor at the bottom
    // of the picture to this colour at the top (a sky); with alpha 0 it is flat backgroundColor.
    Color skyTopColor{0.f, 0.f, 0.f, 0.f};
    // The sunlight of what this camera draws: the direction it travels and its tint.
    Vec3 lightDirection{0.35f, -1.f, 0.45f};
    Color lightColor{1.f, 1.f, 1.f, 1.f};
    // Cameras draw in increasing depth; the main camera's picture is what the window shows.
    float depth = 0.f;
    // Bit per object layer that this camera draws.
    std::uint32_t cullingMask = 0xffffffffu;
    // Draw into this texture instead of the screen (null: the screen).
    std::shared_ptr<RenderTexture> targetTexture;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();

    // Size of what the camera draws into: its texture or the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // The field of view from the bottom of the picture to its top, in degrees.
    float verticalFieldOfView() const;

    Mat4 viewMatrix() const;       // world to camera space (x right, y up, z forward)
    Mat4 projectionMatrix() const; // camera space to clip space (OpenGL depth range)

    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    // The ray from the camera through a screen pixel.
    Ray screenPointToRay(Vec2 screen) const;
};

} // namespace engine
