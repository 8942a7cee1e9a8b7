// Draws the rate-us dialog and a message popup over the playground in a real window (under
// Xvfb), checks a few pixels, and writes the picture (TF_UI_SCREENSHOT names a copy to keep).
#include "framework/core/Persistence.h"
#include "framework/ui/FrameworkUISetup.h"
#include "framework/ui/Locale.h"
#include "framework/ui/RateUsController.h"
#include "framework/ui/UIAssets.h"
#include "framework/ui/UIPopUps.h"
#include "framework/ui/UIRateUs.h"
#include "game/scenes/Playground.h"
#include "platform/app/Window.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/EngineTest.h"

#include <cstdlib>

using namespace engine;

namespace {

class DialogsRenderTest : public tftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        window = sharedWindow();
        if (!window) GTEST_SKIP() << "no window could be opened";
        Renderer::init();
        UiRenderer::init();
    }
    static Window* sharedWindow() {
        static Window* window = [] {
            std::string error;
            return Window::open("dialogs test", 540, 960, error).release();
        }();
        return window;
    }
    void TearDown() override {
        if (window) {
            world().reset();
            UiRenderer::shutdown();
            Renderer::shutdown();
        }
        tween::killAll();
        Addressables::reset();
        Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        EngineTest::TearDown();
    }
    void renderFrames(int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            w = window->pixelWidth(), h = window->pixelHeight();
            Renderer::renderFrame(w, h);
            UiRenderer::draw(w, h);
        }
        pixels = Renderer::readScreen(w, h);
    }
    // Pixel at a fraction of the screen, origin bottom left.
    std::array<int, 3> at(float fx, float fy) const {
        int x = std::clamp(int(fx * w), 0, w - 1), y = std::clamp(int(fy * h), 0, h - 1);
        std::size_t i = (std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Window* window = nullptr;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(DialogsRenderTest, RateUsDialogAndMessagePopupOverThePlayground) {
    scenes::registerPlaygroundScene();
    ASSERT_TRUE(world().loadSceneNow(scenes::kPlaygroundScene));
    Vornkit::Persistence::SetLang(0);

    Vornkit::FrameworkUI ui = Vornkit::buildFrameworkUI();
    frames(3);
    ASSERT_NE(Vornkit::Locale::Get(), nullptr);
    Vornkit::RateUsController& controller = *ui.rateUs;
    Vornkit::UIPopUps& popups = *ui.popups;

    controller.ShowRateUs();
    renderFrames(2);
    popups.ShowInfoPanel("SID_MSG_REWARD_RECEIVED");
    renderFrames(60); // both animations have settled
    ASSERT_NE(controller.UIRateUsInstance.get(), nullptr);
    EXPECT_FALSE(controller.UIRateUsInstance->IsShowingAnim);

    const std::string path = std::string(TF_BINARY_DIR) + "/ui_dialogs.png";
    ASSERT_TRUE(writePng(path, w, h, pixels));
    if (const char* keep = std::getenv("TF_UI_SCREENSHOT")) writePng(keep, w, h, pixels);

    // The dialog body is its warm white; the dimmed sky around it is dark.
    auto body = at(0.5f, 0.47f);
    EXPECT_GT(body[0], 230);
    EXPECT_GT(body[1], 225);
    auto dimmed = at(0.5f, 0.9f);
    EXPECT_LT(dimmed[0] + dimmed[1] + dimmed[2], 200);
    // The message strip at the top is drawn above the dim: dark violet, and its text white.
    auto toast = at(0.8f, 0.91f);
    EXPECT_NEAR(toast[0], 34, 12);
    EXPECT_NEAR(toast[2], 52, 12);
}

} // namespace
