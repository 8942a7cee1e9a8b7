#include "platform/render/Camera.h"

#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::main() {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    World::current().forEachObject([&](GameObject& go) {
        if (tagged || !go.activeInHierarchy()) return;
        for (Camera* c : go.getComponents<Camera>()) {
            if (!c->enabled()) continue;
            if (!first) first = c;
            if (go.tag() == "MainCamera") {
                tagged = c;
                return;
            }
        }
    });
    return tagged ? tagged : first;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}
float Camera::aspect() const {
    return float(pixelWidth()) / float(std::max(pixelHeight(), 1));
}

float Camera::verticalFieldOfView() const {
    const float fov = glm::clamp(fieldOfView, 1e-3f, 179.f);
    const float a = aspect();
    if (a <= 1.f) return fov;
    return glm::degrees(2.f * std::atan(std::tan(glm::radians(fov) * 0.5f) / a));
}

Mat4 Camera::viewMatrix() const {
    // The camera's own axes are right, up and forward, so world to camera is the inverse of its
    // rigid pose (scale ignored).
    const Transform& t = transform();
    Mat4 pose = glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    // Left-handed: +z in front of the camera maps into the clip volume, x stays to the right.
    return glm::perspectiveLH_NO(glm::radians(verticalFieldOfView()), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec4 view = viewMatrix() * Vec4(world, 1.f);
    Vec4 clip = projectionMatrix() * view;
    if (std::abs(clip.w) < 1e-7f) return {0.5f, 0.5f, view.z};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToViewportPoint(world);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    // The point at distance z in front of the camera along the ray through the viewport point.
    float tanHalf = std::tan(glm::radians(verticalFieldOfView()) * 0.5f);
    Vec3 local{(viewport.x * 2 - 1) * tanHalf * aspect() * viewport.z,
               (viewport.y * 2 - 1) * tanHalf * viewport.z, viewport.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    return viewportToWorldPoint({screen.x / float(pixelWidth()), screen.y / float(pixelHeight()), screen.z});
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec3 eye = transform().position();
    Vec3 onNearPlane = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
    return {onNearPlane, glm::normalize(onNearPlane - eye)};
}

} // namespace engine
