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
#include "tests/support/render/WindowedRenderTest.h"

#include <cstdlib>

using namespace engine;

namespace {

class DialogsRenderTest : public tftest::WindowedRenderTest {
  protected:
    void TearDown() override {
        tween::killAll();
        Addressables::reset();
        WindowedRenderTest::TearDown();
    }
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
    if (const char* keep = std::getenv("TF_UI_SCREENSHOT")) savePng(keep);

    // The dialog body is its warm white; the dimmed sky around it is dark.
    auto body = atFraction(0.5f, 0.47f);
    EXPECT_GT(body.r, 230);
    EXPECT_GT(body.g, 225);
    auto dimmed = atFraction(0.5f, 0.9f);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 200);
    // The message strip at the top is drawn above the dim: dark violet, and its text white.
    auto toast = atFraction(0.8f, 0.91f);
    EXPECT_NEAR(toast.r, 34, 12);
    EXPECT_NEAR(toast.b, 52, 12);
}

} // namespace
