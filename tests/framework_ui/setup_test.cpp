// The framework's own assets and the one-call scene set-up, with the shipped string tables and
// the engine's notification schedule.
#include "framework/core/Persistence.h"
#include "framework/ui/BigPanel.h"
#include "framework/ui/FrameworkUISetup.h"
#include "framework/ui/GameNotificationsManager.h"
#include "framework/ui/Locale.h"
#include "framework/ui/RateUsController.h"
#include "framework/ui/UIAssets.h"
#include "framework/ui/UIHost.h"
#include "framework/ui/UILoaderBetween.h"
#include "framework/ui/UIPopUps.h"
#include "framework/ui/UIPopupMessage.h"
#include "framework/ui/UIRateUs.h"
#include "framework/ui/UIResVFX.h"
#include "framework/ui/UIShowHideElement.h"
#include "platform/assets/Addressables.h"
#include "platform/services/LocalNotifications.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/framework_ui/UiTestSupport.h"

using namespace Vornkit;
using engine::GameObject;

namespace {

// Checks that the registered UI assets can be instantiated with their references wired, and that
// the one-call set-up yields a working, localised scene. The first test loads assets by address
// and inspects their components. The second builds the whole UI in one language, then pauses and
// resumes the world to see reminders scheduled and withdrawn, and finally opens a popup and the
// dialog. The UI host and the notification schedule are shared between tests, so the fixture
// resets them.
class SetupTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        resetUIHost();
        // Reloading may bring back notifications from a stored schedule, so the cancel comes after
        // it and the test starts with none pending.
        engine::LocalNotifications::reload();
        engine::LocalNotifications::cancelAll();
    }
    void TearDown() override {
        engine::LocalNotifications::cancelAll();
        UiFixture::TearDown();
    }
    // Turns the asynchronous load into a plain return value. The callback fills a local, so the
    // load has to complete within the two frames run here; without a result the caller gets null.
    GameObject* instantiate(const char* address) {
        GameObject* made = nullptr;
        engine::Addressables::instantiateAsync(address).onCompleted(
            [&](const engine::AsyncOperation<GameObject*>& op) { made = op.result(); });
        frames(2);
        return made;
    }
};

TEST_F(SetupTest, AssetsAreRegisteredAndWired) {
    registerUIAssets();
    GameObject* rate = instantiate(UIAssetAddress::RateUs);
    ASSERT_NE(rate, nullptr);
    auto* dialog = rate->getComponent<UIRateUs>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->YesButton && dialog->NoButton && dialog->CloseButton && dialog->ScalableRect &&
                dialog->Background);

    GameObject* popup = instantiate(UIAssetAddress::PopupMessage);
    ASSERT_NE(popup, nullptr);
    auto* message = popup->getComponent<UIPopupMessage>();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->Description && message->SHE);

    GameObject* big = instantiate(UIAssetAddress::BigPanel);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->getComponent<BigPanel>()->CGroup);

    GameObject* cover = instantiate(UIAssetAddress::LoaderBetween);
    ASSERT_NE(cover, nullptr);
    auto* loader = cover->getComponent<UILoaderBetween>();
    EXPECT_EQ(loader->LoaderBcgrImages.size(), 1u);
    EXPECT_TRUE(loader->NormalObject && loader->HintObject && loader->UIWaitForPlayersText);

    GameObject* icon = instantiate(UIAssetAddress::ResVFXAsync);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getComponent<UIResVFXAsync>()->AudioSound, "CoinLand");
    // The pooled icon is a different component from the asynchronous one above: UIResVFX here,
    // UIResVFXAsync there.
    Pool pool = resVFXPool();
    EXPECT_EQ(pool.Tag, "UIResVFX");
    ASSERT_EQ(pool.Prototypes.size(), 1u);
    EXPECT_NE(pool.Prototypes[0]->getComponent<UIResVFX>(), nullptr);
    // Covers everything logged so far in the test, so a warning from any of the assets loaded
    // above fails it and prints its text.
    for (const auto& e : log.entries())
        EXPECT_NE(e.level, engine::LogLevel::Warning) << e.text; // every picture found
}

TEST_F(SetupTest, GameSceneSetupLocalisesAndSchedulesReminders) {
    // Language 1 is Russian, as the expected texts below show. It is stored before the UI is
    // built.
    Persistence::SetLang(1);
    FrameworkUI ui = buildFrameworkUI();
    frames(4);
    ASSERT_EQ(Locale::Get(), ui.locale);
    ASSERT_TRUE(ui.notifications->Initialized());
    bool channelFound = false;
    for (const auto& ch : engine::LocalNotifications::channels())
        channelFound |= ch.id == "tumblefist_reminders";
    EXPECT_TRUE(channelFound);

    world().notifyPause(true); // leaving the game
    auto pending = engine::LocalNotifications::pending();
    ASSERT_EQ(pending.size(), 5u);
    bool sawRussianTitle = false;
    for (const auto& n : pending) {
        // One match among the five is enough, since the reminders do not all need this title.
        sawRussianTitle |= n.title == "Ваш боец скучает!";
        EXPECT_EQ(n.channel, "tumblefist_reminders");
        // Searches for a backslash followed by the letter n, two characters, which would remain if
        // the string table's escapes were left as they are; a real line break is allowed.
        EXPECT_EQ(n.body.find("\\n"), std::string::npos) << n.body; // escapes resolved
    }
    EXPECT_TRUE(sawRussianTitle);
    // Delivery in local wall-clock time: the eight-hour reminder comes first, 8 h from now.
    ASSERT_TRUE(pending.front().deliveryTime);
    // The list is ordered by delivery time and not by id, which is why id 5 can stand in front.
    EXPECT_EQ(pending.front().id, 5);
    // The comparison is exact, so the calendar clock must not be advanced between the pause and
    // this check.
    EXPECT_EQ(*pending.front().deliveryTime - engine::CalendarClock::localNow(), std::chrono::hours(8));
    world().notifyPause(false); // back
    EXPECT_TRUE(engine::LocalNotifications::pending().empty());

    // The popups and the rate-us controller use the registered assets.
    ui.popups->ShowInfoPanel("SID_MSG_REWARD_RECEIVED");
    ui.rateUs->ShowRateUs();
    frames(3);
    ASSERT_EQ(ui.popups->InfoPanels.size(), 1u);
    EXPECT_EQ(ui.popups->InfoPanels[0]->ShownText(), "Награда получена!");
    ASSERT_NE(ui.rateUs->UIRateUsInstance.get(), nullptr);
    // Looks the label up by its path in the dialog asset, so renaming or moving one of these
    // objects breaks the test even if the dialog still looks right.
    auto* title = ui.rateUs->UIRateUsInstance->gameObject().transform().find("Body/Header/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->gameObject().getComponent<engine::Text>()->text, "Нравится Tumblefist?");
}

} // namespace
