#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineTest.h"

#include <cmath>

using engine::Camera;
using engine::Vec3;

namespace {

class CameraTest : public tftest::EngineTest {
  protected:
    // The position is set before lookAt because the rotation depends on where the camera stands.
    // The object stays in the world after the return, so a second call adds another camera beside
    // the first.
    Camera& makeCamera(Vec3 position, Vec3 lookAt, float fov) {
        engine::Screen::setSize(540, 960);
        auto& go = engine::GameObject::create("Camera");
        go.transform().setPosition(position);
        go.transform().lookAt(lookAt);
        auto* cam = &go.addComponent<Camera>();
        cam->fieldOfView = fov;
        return *cam;
    }
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, WorldToScreenMatchesHandComputedPoints) {
    // Camera at (0, 0, -10) looking along +Z with a 90 degree view on a 540x960 screen:
    // (1, 2, 0) is 10 ahead; x = (1 / (10 * 0.5625) * 0.5 + 0.5) * 540 = 318, y = (0.2 * 0.5 + 0.5) * 960 =
    // 576.
    Camera& straight = makeCamera({0, 0, -10}, {0, 0, 0}, 90.f);
    expectNear(straight.worldToScreenPoint({1, 2, 0}), {318.f, 576.f, 10.f}, 1e-3f);
    expectNear(straight.worldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 15.f}, 1e-5f);

    // Camera at (0, 2, -5) looking at the origin: the origin is the screen centre, sqrt(29) away,
    // and +X is on the right of the picture (the frame is not mirrored):
    // x = (1 / (sqrt(29) * tan(30 deg) * 0.5625) * 0.5 + 0.5) * 540 = 424.38, y stays 480.
    Camera& tilted = makeCamera({0, 2, -5}, {0, 0, 0}, 60.f);
    expectNear(tilted.worldToScreenPoint({0, 0, 0}), {270.f, 480.f, std::sqrt(29.f)}, 1e-3f);
    // The expected x is rounded to two decimals, hence the wider tolerance.
    expectNear(tilted.worldToScreenPoint({1, 0, 0}), {424.38f, 480.f, std::sqrt(29.f)}, 0.02f);
    EXPECT_GT(tilted.worldToScreenPoint({0, 1, 0}).y, 480.f) << "+Y is up on the screen";
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    Camera& cam = makeCamera({3, 4, -6}, {0, 1, 0}, 55.f);
    for (Vec3 p : {Vec3(0, 1, 0), Vec3(-2, 0.5f, 3), Vec3(1.5f, 3, -1)}) {
        Vec3 screen = cam.worldToScreenPoint(p);
        expectNear(cam.screenToWorldPoint(screen), p, 1e-3f);
    }
    // (270, 480) is half of 540x960, so the ray must run straight along forward, starting on the
    // near plane rather than at the camera.
    engine::Ray ray = cam.screenPointToRay({270, 480});
    expectNear(ray.direction, cam.transform().forward(), 1e-4f);
    expectNear(ray.origin, cam.transform().position() + cam.transform().forward() * cam.nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, RenderTextureSizeDrivesTheProjection) {
    Camera& cam = makeCamera({0, 0, -10}, {0, 0, 0}, 90.f);
    cam.targetTexture = std::make_shared<engine::RenderTexture>(200, 100);
    EXPECT_EQ(cam.pixelWidth(), 200);
    EXPECT_FLOAT_EQ(cam.aspect(), 2.f);
    // Landscape: the 90 degrees run across the width, x = (1 / 10 * 0.5 + 0.5) * 200 = 110.
    expectNear(cam.worldToScreenPoint({1, 0, 0}), {110.f, 50.f, 10.f}, 1e-3f);
}

// The field of view spans the picture's longer side: a portrait picture keeps it from bottom to
// top, the same picture turned keeps it from left to right, so a point at the edge of one view
// sits at the edge of the other.
TEST_F(CameraTest, TheFieldOfViewSpansTheLongerSideInPortraitAndLandscape) {
    Camera& cam = makeCamera({0, 0, -10}, {0, 0, 0}, 60.f);
    const float edge = 10.f * std::tan(glm::radians(30.f));
    cam.targetTexture = std::make_shared<engine::RenderTexture>(90, 160);
    EXPECT_NEAR(cam.verticalFieldOfView(), 60.f, 1e-4f);
    EXPECT_NEAR(cam.worldToViewportPoint({0, edge, 0}).y, 1.f, 1e-4f);
    cam.targetTexture = std::make_shared<engine::RenderTexture>(160, 90);
    EXPECT_NEAR(cam.worldToViewportPoint({edge, 0, 0}).x, 1.f, 1e-4f);
    EXPECT_NEAR(cam.worldToViewportPoint({0, edge * 90.f / 160.f, 0}).y, 1.f, 1e-4f);
    expectNear(cam.viewportToWorldPoint({1.f, 0.5f, 10.f}), {edge, 0, 0}, 1e-3f);
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = makeCamera({0, 0, -1}, {0, 0, 0}, 60.f);
    EXPECT_EQ(Camera::main(), &first);
    Camera& tagged = makeCamera({0, 0, -2}, {0, 0, 0}, 60.f);
    // The tag outranks creation order; once the tagged camera is disabled, the untagged one is the
    // fallback again.
    tagged.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
}

} // namespace
