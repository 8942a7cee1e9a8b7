// The skins as a player sees them: every skin side by side in a real window (under Xvfb), and
// the menu's preview figure shown through its render texture in a corner of the UI.
#include "game/combat/FighterTemplate.h"
#include "game/menu/SkinDressing.h"
#include "game/menu/SkinLibrary.h"
#include "platform/app/Window.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRenderer.h"

#include "tests/support/render/WindowedRenderTest.h"

#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {

using tftest::Pixel;

class SkinsRenderTest : public tftest::WindowedRenderTest {
  protected:
    static constexpr int kWidth = 1280, kHeight = 800;
    SkinsRenderTest() : WindowedRenderTest(kWidth, kHeight) {}
};

TEST_F(SkinsRenderTest, EverySkinSideBySideAndThePreviewInTheMenu) {
    ASSERT_TRUE(SkinLibrary::load(SkinLibrary::defaultFile()));
    const auto& skins = SkinLibrary::skins();
    // Two tiers of eight: the first half on the floor in front, the second half on a step behind
    // and above, so that every figure is seen whole.
    const std::size_t perRow = (skins.size() + 1) / 2;
    const float spacing = 0.95f, stepHeight = 1.5f, stepDepth = 1.4f;
    const float rowWidth = spacing * static_cast<float>(perRow);
    const float middle = spacing * static_cast<float>(perRow - 1) * 0.5f;
    auto tier = [&](const char* name, float top, float front, float back) {
        GameObject& go = GameObject::create(name);
        const Vec3 size{rowWidth + 2, top + 1, back - front};
        go.transform().setPosition({middle, (top - 1) * 0.5f, (front + back) * 0.5f});
        go.addComponent<BoxCollider>().setSize(size);
        auto& mesh = go.addComponent<MeshRenderer>();
        mesh.mesh = Mesh::box(size);
        mesh.setSharedMaterial(Material::toon(Color{0.86f, 0.8f, 0.7f, 1}));
    };
    tier("Floor", 0, -4.5f, stepDepth * 0.5f);
    tier("Step", stepHeight, stepDepth * 0.5f, stepDepth * 0.5f + 4);

    std::vector<FighterParts> figures;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        FighterOptions options;
        options.name = skins[i]->name;
        const bool back = i >= perRow;
        const Vec3 place{spacing * static_cast<float>(i % perRow), back ? stepHeight : 0.f,
                         back ? stepDepth : 0.f};
        figures.push_back(createFighter(place, math::angleAxis(180.f, {0, 1, 0}), options));
        addSkinChanger(figures.back(), SkinRole::Other).SwitchSkin(skins[i]);
    }

    GameObject& camGo = GameObject::create("Main Camera");
    camGo.setTag("MainCamera");
    auto& cam = camGo.addComponent<Camera>();
    // 30 degrees from bottom to top; a landscape window's field of view runs across its width.
    cam.fieldOfView = glm::degrees(2.f * std::atan(std::tan(glm::radians(15.f)) * kWidth / kHeight));
    // A little to the right of the rows' middle: the preview has the top right corner.
    camGo.transform().setPosition({middle + 0.4f, 2.5f, -10.f});
    camGo.transform().lookAt({middle + 0.4f, 1.5f, 0});

    // The menu's preview in the top right corner, wearing the stored skin.
    Prefs::setInt("SkinId", 3);
    GameObject& canvasGo = GameObject::create("Canvas");
    auto& canvas = canvasGo.addComponent<Canvas>();
    canvas.referenceResolution = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
    GameObject& screenGo = GameObject::create("Preview", &canvasGo.transform());
    auto& rect = screenGo.addComponent<RectTransform>();
    rect.setAnchors({1, 1}, {1, 1});
    rect.setPivot({1, 1});
    rect.setSizeDelta({150, 210});
    rect.setAnchoredPosition({-10, -10});
    auto& image = screenGo.addComponent<Image>();
    Addressables::loadSpriteInto(image, "ui/preview_back.png"); // the menu's card behind the figure
    SkinPreview preview = createSkinPreview(rect, image);

    renderFrames(40);
    writePng(std::string(TF_BINARY_DIR) + "/skins_test.png", w, h, pixels);

    // Each figure's thigh shows its body colour: all different, none the background beside it
    // (the sky behind the back row, the step behind the front row).
    std::vector<Pixel> thighs;
    for (const FighterParts& f : figures) {
        Vec3 thigh = (f.bones[10]->transform().position() + f.bones[11]->transform().position()) * 0.5f;
        const Pixel beside = at(cam.worldToScreenPoint(thigh + Vec3(spacing * 0.5f, 0, 0)));
        thighs.push_back(at(cam.worldToScreenPoint(thigh)));
        EXPECT_GT(thighs.back().distance(beside), 60) << f.root->name() << " is not where it should stand";
    }
    for (std::size_t i = 0; i < thighs.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GT(thighs[i].distance(thighs[j]), 40)
                << skins[i]->name << " looks like " << skins[j]->name;

    // The preview shows a figure standing on its own background.
    std::vector<std::uint8_t> picture = Renderer::readTexture(*preview.camera->_renderTexture);
    ASSERT_FALSE(picture.empty());
    ASSERT_NE(preview.camera->pictureImage(), nullptr);
    EXPECT_NE(preview.camera->pictureImage()->sprite, nullptr)
        << "the image shows the render texture once it was drawn";
    const ScreenRect shown = rect.screenRect();
    const Pixel background = at({shown.x + 3, shown.y + 3, 0});
    int figureTop = 0, figureBottom = 0;
    for (int y = 0; y < static_cast<int>(shown.height); ++y) {
        Pixel p = at({shown.x + shown.width * 0.5f, shown.y + static_cast<float>(y), 0});
        if (p.distance(background) > 60) {
            if (!figureBottom) figureBottom = y;
            figureTop = y;
        }
    }
    EXPECT_GT(figureTop - figureBottom, static_cast<int>(shown.height * 0.4f))
        << "the preview figure fills the picture";
}

} // namespace
