#include "game/scenes/Playground.h"
#include "game/scenes/PlaygroundFighter.h"
#include "platform/app/Window.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiRenderer.h"

#include "tests/support/render/WindowedRenderTest.h"

#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {

using tftest::Pixel;

// Renders the playground in a real window (under Xvfb) and looks at the picture.
class PlaygroundRenderTest : public tftest::WindowedRenderTest {
  protected:
    void renderFrames(int n) {
        WindowedRenderTest::renderFrames(n);
        savePng(std::string(TF_BINARY_DIR) + "/playground_test.png");
    }
};

TEST_F(PlaygroundRenderTest, ShowsSkyPlatformAndBothFighters) {
    scenes::registerPlaygroundScene();
    ASSERT_TRUE(world().loadSceneNow(scenes::kPlaygroundScene));
    renderFrames(3);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);

    // Above the platform, below the texts: the clear sky colour (0.55, 0.8, 0.96).
    Pixel sky = at({float(w) * 0.5f, float(h) * 0.75f, 0.f});
    EXPECT_NEAR(sky.r, 140, 3);
    EXPECT_NEAR(sky.g, 204, 3);
    EXPECT_NEAR(sky.b, 245, 3);

    // An empty spot of the platform's top: warm stone, lit (red above blue), not sky.
    Pixel stone = at(cam->worldToScreenPoint({-2.4f, 0.f, 1.4f}));
    EXPECT_GT(stone.r, 170);
    EXPECT_GT(stone.r, stone.b + 15) << "stone " << stone.r << "," << stone.g << "," << stone.b;

    // The rival's chest is red, the player's white.
    auto chestOf = [&](const char* name) {
        GameObject* go = GameObject::find(name);
        auto* fighter = go ? go->getComponentInChildren<PlaygroundFighter>() : nullptr;
        return fighter ? fighter->parts().hip->position() + Vec3(0, 0.25f, 0) : Vec3(0.f);
    };
    Pixel rival = at(cam->worldToScreenPoint(chestOf("Rival")));
    EXPECT_GT(rival.r, 150);
    EXPECT_LT(rival.g, 110) << "rival " << rival.r << "," << rival.g << "," << rival.b;
    Pixel player = at(cam->worldToScreenPoint(chestOf("Player")));
    EXPECT_GT(player.g, 180) << "player " << player.r << "," << player.g << "," << player.b;
    EXPECT_GT(player.b, 180);
}

// A preview camera draws the rival into a render texture while the main camera draws the screen.
TEST_F(PlaygroundRenderTest, PreviewCameraDrawsIntoItsRenderTexture) {
    scenes::registerPlaygroundScene();
    ASSERT_TRUE(world().loadSceneNow(scenes::kPlaygroundScene));
    auto* rival = GameObject::find("Rival")->getComponentInChildren<PlaygroundFighter>();
    GameObject& previewGo = GameObject::create("Preview");
    previewGo.transform().setPosition(rival->parts().hip->position() + Vec3(0, 0.3f, -2.2f));
    previewGo.transform().lookAt(rival->parts().hip->position() + Vec3(0, 0.3f, 0));
    auto& preview = previewGo.addComponent<Camera>();
    preview.backgroundColor = Color{0, 1, 0, 1};
    preview.targetTexture = std::make_shared<RenderTexture>(64, 96);
    renderFrames(2);
    std::vector<std::uint8_t> picture = Renderer::readTexture(*preview.targetTexture);
    ASSERT_EQ(picture.size(), 64u * 96u * 4u);
    EXPECT_NE(Renderer::nativeTexture(*preview.targetTexture), 0u);
    auto texel = [&](int x, int y) { // from the top left
        std::size_t i = (static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4;
        return Pixel{picture[i], picture[i + 1], picture[i + 2]};
    };
    Pixel corner = texel(1, 1), centre = texel(32, 48);
    EXPECT_EQ(corner.g, 255) << "the preview's own background";
    EXPECT_GT(centre.r, 150) << "the red rival fills the middle: " << centre.r << "," << centre.g << ","
                             << centre.b;
    EXPECT_LT(centre.g, 120);
    // The screen still shows the main camera's sky.
    EXPECT_NEAR(at({float(w) * 0.5f, float(h) * 0.75f, 0.f}).b, 245, 3);
}

// Draws outside the view are skipped, a small sphere on screen is drawn with the coarser copy of
// its mesh, an evenly scaled unit sphere as a ball (one quad), and the sky stays behind every
// solid surface although it is drawn after them.
TEST_F(PlaygroundRenderTest, SkipsWhatTheViewMissesCoarsensSmallSpheresAndDrawsBalls) {
    GameObject& cameraGo = GameObject::create("Camera");
    auto& camera = cameraGo.addComponent<Camera>();
    camera.skyTopColor = Color{0, 0, 1, 1};
    camera.backgroundColor = Color{0, 1, 0, 1};
    const auto fine = Mesh::sphere(1.f, 40, 30);
    const auto triangles = [](const Mesh& m) { return static_cast<long long>(m.indices.size() / 3); };
    auto shape = [&](const char* name, Color color) {
        auto& r = GameObject::create(name).addComponent<MeshRenderer>();
        auto flat = Material::create(ShaderKind::Unlit);
        flat->setColor(color);
        r.setSharedMaterial(flat);
        return &r;
    };
    MeshRenderer* red = shape("Red", Color{1, 0, 0, 1});
    struct Case {
        Vec3 position, scale;
        std::shared_ptr<Mesh> mesh;
        long long drawn; // triangles the frame draws
    };
    const Mesh& unit = *Mesh::unitSphere();
    const Case cases[] = {
        {{0, 0, 5}, Vec3(1), fine, triangles(*fine)},                              // in front
        {{0, 0, -5}, Vec3(1), fine, 0},                                            // behind the camera
        {{60, 0, 5}, Vec3(1), fine, 0},                                            // far to the right
        {{0, 0, 5}, Vec3(1), Mesh::unitSphere(), 2},                               // a ball
        {{0, 0, 5}, {1, 0.5f, 1}, Mesh::unitSphere(), triangles(unit)},            // squashed: a mesh
        {{0, 0, 400}, {1, 0.5f, 1}, Mesh::unitSphere(), triangles(*unit.coarser)}, // a few pixels
    };
    for (const Case& c : cases) {
        red->transform().setPosition(c.position);
        red->transform().setLocalScale(c.scale);
        red->mesh = c.mesh;
        renderFrames(1);
        EXPECT_EQ(Renderer::lastFrameStats().meshTriangles, c.drawn)
            << "at " << c.position.x << "," << c.position.y << "," << c.position.z;
    }
    // The near sphere covers the middle in red; the sky is green at the bottom, bluer at the top.
    red->mesh = fine;
    red->transform().setPosition({0, 0, 5});
    red->transform().setLocalScale(Vec3(1));
    renderFrames(1);
    EXPECT_GT(atFraction(0.5f, 0.5f).r, 250);
    EXPECT_LT(atFraction(0.5f, 0.5f).g, 5);
    EXPECT_GT(atFraction(0.5f, 0.02f).g, atFraction(0.5f, 0.98f).g + 100);
    EXPECT_GT(atFraction(0.5f, 0.98f).b, atFraction(0.5f, 0.02f).b + 100);

    // A white ball is round to its outline (seen from the camera a sphere of radius 1 at distance
    // 5 spans tan = 1 / sqrt(24)), and meets the red mesh sphere in depth either way round.
    MeshRenderer* white = shape("White", Color{1, 1, 1, 1});
    white->mesh = Mesh::unitSphere();
    // The red sphere's near side (at 4.1) is behind the ball's (at 4.0) but before the plane
    // the ball's quad lies on (5): the ball must win by the depth of its surface.
    red->transform().setPosition({0, 0, 4.6f});
    red->transform().setLocalScale(Vec3(0.5f));
    white->transform().setPosition({0, 0, 5});
    renderFrames(1);
    const float edge = 5.f / std::sqrt(24.f);
    EXPECT_GT(at(camera.worldToScreenPoint({0, 0, 5})).b, 250) << "the nearer ball";
    EXPECT_GT(at(camera.worldToScreenPoint({0, edge * 0.9f, 5})).b, 250) << "inside its rim";
    EXPECT_GT(at(camera.worldToScreenPoint({edge * 0.9f, 0, 5})).b, 250) << "inside its rim";
    EXPECT_LT(at(camera.worldToScreenPoint({edge * 0.8f, edge * 0.8f, 5})).g, 250) << "beyond its rim";
    red->transform().setPosition({0, 0, 5});
    red->transform().setLocalScale(Vec3(1));
    white->transform().setPosition({0, 0, 6.5f});
    renderFrames(1);
    EXPECT_LT(at(camera.worldToScreenPoint({0, 0, 5})).b, 5) << "the ball behind the red sphere";
}

} // namespace

namespace {

int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 8) {
                ++n;
                break;
            }
    return n;
}

} // namespace

// What lies wholly behind a big opaque box's face is not sent at all (the software rasteriser
// would pay for every hidden pixel); what peeks past its edge, stands before it or lies behind a
// see-through box still is.
TEST_F(PlaygroundRenderTest, LeavesOutWhatABigBoxHides) {
    GameObject::create("Camera").addComponent<Camera>();
    auto solid = [](const char* name, std::shared_ptr<Mesh> mesh, Color color) {
        auto& r = GameObject::create(name).addComponent<MeshRenderer>();
        auto flat = Material::create(ShaderKind::Unlit);
        flat->setColor(color);
        r.setSharedMaterial(flat);
        r.mesh = std::move(mesh);
        return &r;
    };
    MeshRenderer* wall = solid("Wall", Mesh::box({4, 4, 0.5f}), Color{0, 0, 1, 1});
    wall->transform().setPosition({0, 0, 10});
    const auto ball = Mesh::sphere(1.f, 16, 12);
    MeshRenderer* red = solid("Red", ball, Color{1, 0, 0, 1});
    const auto tris = [](const Mesh& m) { return static_cast<long long>(m.indices.size() / 3); };
    const long long wallOnly = tris(*wall->mesh), both = wallOnly + tris(*ball);
    struct Case {
        Vec3 at;
        float wallAlpha;
        long long drawn;
    };
    const Case cases[] = {
        {{0, 0, 15}, 1.f, wallOnly},  // right behind the middle
        {{3, -2, 30}, 1.f, wallOnly}, // far behind, off the middle
        {{0, 4, 15}, 1.f, both},      // behind, but it sticks out past the wall's edge
        {{0, 0, 5}, 1.f, both},       // before the wall
        {{0, 0, 10.6f}, 1.f, both},   // touching the wall's back
        {{0, 0, 15}, 0.5f, both},     // behind a see-through wall
    };
    for (const Case& c : cases) {
        red->transform().setPosition(c.at);
        wall->sharedMaterial()->setColor(Color{0, 0, 1, c.wallAlpha});
        renderFrames(1);
        EXPECT_EQ(Renderer::lastFrameStats().meshTriangles, c.drawn)
            << "at " << c.at.x << "," << c.at.y << "," << c.at.z << " behind alpha " << c.wallAlpha;
    }
}

// A draw wholly behind a big box's face is left out of the rows where the face fills the view
// from side to side: the picture stays exactly the one drawn in full, for a rock and a ball under
// a slab that peek out past its near edge (bodies and outlines), a stencilled rock, and a rock
// that comes up through the slab (whose top then hides the slab).
TEST_F(PlaygroundRenderTest, RowsABigBoxFillsAreLeftOutOfWhatLiesBehindIt) {
    auto& camera = GameObject::create("Camera").addComponent<Camera>();
    camera.transform().setPosition({0, 5, -9});
    camera.transform().lookAt({0, 0, 6});
    auto toon = [](const char* name, std::shared_ptr<Mesh> mesh, Color color) {
        auto& r = GameObject::create(name).addComponent<MeshRenderer>();
        r.setSharedMaterial(Material::toon(color, 3.f));
        r.mesh = std::move(mesh);
        return &r;
    };
    toon("Slab", Mesh::roundedBox({40, 1, 40}, 0.15f), Color{0.5f, 0.75f, 0.5f, 1})
        ->transform()
        .setPosition({0, -0.5f, 18});
    MeshRenderer* rock = toon("Rock", Mesh::roundedBox({30, 0.9f, 30}, 0.2f), Color{0.45f, 0.3f, 0.25f, 1});
    MeshRenderer* ball = toon("Ball", Mesh::unitSphere(), Color{0.9f, 0.2f, 0.2f, 1});
    ball->transform().setLocalScale(Vec3(0.6f));
    struct Case {
        const char* what;
        Vec3 rockAt, ballAt;
        int stencil;
    };
    const Case cases[] = {
        {"under the slab, peeking out past its near edge", {0, -1.6f, 5}, {1, -2.5f, -2.5f}, 0},
        {"the same, stencilled", {0, -1.6f, 5}, {1, -2.5f, -2.5f}, 5},
        {"coming up through it", {0, -0.1f, 19}, {1, 0.5f, 8}, 0},
    };
    for (const Case& c : cases) {
        rock->transform().setPosition(c.rockAt);
        ball->transform().setPosition(c.ballAt);
        rock->sharedMaterial()->setInt("_Stencil", c.stencil);
        Renderer::setHiddenRowCuts(true);
        renderFrames(1);
        const auto cutPicture = pixels;
        EXPECT_GT(Renderer::lastFrameStats().partlyDrawn, 0) << c.what << ": nothing was cut";
        Renderer::setHiddenRowCuts(false);
        renderFrames(1);
        EXPECT_EQ(Renderer::lastFrameStats().partlyDrawn, 0);
        EXPECT_EQ(differingPixels(cutPicture, pixels), 0) << c.what;
    }
    Renderer::setHiddenRowCuts(true);
}

// A rounded box's outline without its hull's flat faces, and its coarser copy where the box is
// small on screen, look as the full meshes do: at most a few pixels of the picture differ.
TEST_F(PlaygroundRenderTest, RoundedBoxOutlinesAndCoarserCopiesLookTheSame) {
    auto& camera = GameObject::create("Camera").addComponent<Camera>();
    camera.transform().setPosition({0, 6, -6});
    camera.transform().lookAt({0, 0, 4});
    auto& r = GameObject::create("Slab").addComponent<MeshRenderer>();
    r.setSharedMaterial(Material::toon(Color{0.6f, 0.5f, 0.4f, 1}, 3.f));
    struct Case {
        const char* what;
        Vec3 at;
        float scale;
        bool coarser; // the coarser copy left out, else the outline's split
        int differing;
    };
    const Case cases[] = {
        {"near, big on screen: outline", {0, 0, 4}, 1.f, false, 0},
        {"far, a few pixels of rounding: coarser copy", {2, -1, 40}, 2.f, true, 60},
    };
    for (const Case& c : cases) {
        r.transform().setPosition(c.at);
        r.transform().setLocalScale(Vec3(c.scale));
        r.mesh = Mesh::roundedBox({4, 0.6f, 3}, 0.15f);
        renderFrames(1);
        const auto drawn = pixels;
        const long long triangles = Renderer::lastFrameStats().meshTriangles;
        if (c.coarser)
            r.mesh->coarser.reset();
        else
            r.mesh->outlineRim.reset();
        renderFrames(1);
        EXPECT_GT(Renderer::lastFrameStats().meshTriangles, triangles) << c.what << ": nothing left out";
        EXPECT_LE(differingPixels(drawn, pixels), c.differing) << c.what;
    }
}
