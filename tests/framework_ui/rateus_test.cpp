// The rate-us decision, the stored answer and delay, the dialog and the review request.
#include "framework/core/DateTime.h"
#include "framework/core/Persistence.h"
#include "framework/ui/RateUsController.h"
#include "framework/ui/UIRateUs.h"
#include "platform/assets/Addressables.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/framework_ui/UiTestSupport.h"

using namespace Vornkit;
using engine::GameObject;

namespace {

// Takes the rate-us controller from its decision through the dialog to the review request, with a
// counting fake in place of the real review service. The fixture registers a small hand-built
// dialog template, installs the fake and creates the controller. Tests then ask for the dialog,
// press its buttons, and read back the stored answer. The stored answer and time decide whether a
// later request shows anything, so tests move the calendar clock by hand. Loading and animation
// need frames to run before the dialog is looked at.
class FakeReview : public IReviewService {
  public:
    int requestError = 0, launchError = 0;
    int requests = 0, launches = 0;
    void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int)> done) override {
        ++requests;
        // Answers at once, inside the call. With requestError 0 the caller gets token 7 and error
        // 0; with 3 it gets no info and error 3.
        done(requestError ? std::nullopt : std::optional<ReviewInfo>(ReviewInfo{7}), requestError);
    }
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(int)> done) override {
        ++launches;
        EXPECT_EQ(info.token, 7);
        done(launchError);
    }
};

GameObject* makeButton(const std::string& name, engine::Transform& parent) {
    GameObject& go = GameObject::create(name, &parent);
    go.addComponent<engine::RectTransform>();
    go.addComponent<engine::Image>();
    go.addComponent<engine::Button>();
    return &go;
}

class RateUsTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::Addressables::registerTemplate(
            "UIRateUs", engine::Prefab("UIRateUs", [](GameObject& root) {
                root.addComponent<engine::RectTransform>();
                GameObject& bg = GameObject::create("Background", &root.transform());
                bg.addComponent<engine::RectTransform>();
                auto& image = bg.addComponent<engine::Image>();
                GameObject& body = GameObject::create("Body", &root.transform());
                auto& rect = body.addComponent<engine::RectTransform>();
                auto& dialog = root.addComponent<UIRateUs>();
                dialog.Background = &image;
                dialog.ScalableRect = &rect;
                dialog.YesButton = makeButton("Yes", body.transform())->getComponent<engine::Button>();
                dialog.NoButton = makeButton("No", body.transform())->getComponent<engine::Button>();
                dialog.CloseButton = makeButton("Close", body.transform())->getComponent<engine::Button>();
            }));
        // The service is shared static state, so the previous one is kept here and put back in
        // TearDown; otherwise later tests would talk to this fake.
        saved = RateUsController::ReviewService();
        review = std::make_shared<FakeReview>();
        RateUsController::ReviewService() = review;
        controller = &GameObject::create("RateUs").addComponent<RateUsController>();
    }
    void TearDown() override {
        RateUsController::ReviewService() = saved;
        UiFixture::TearDown();
    }
    // Asks, lets the dialog load, and returns it (or null when nothing was shown).
    UIRateUs* ask() {
        // Cleared first, so that a non-null result comes from this request and not from a dialog
        // left by an earlier one.
        controller->UIRateUsInstance.reset();
        controller->ShowRateUs(0, false, 0.f);
        frames(2);
        return controller->UIRateUsInstance.get();
    }
    // The button is chosen by pointer to member, for example &UIRateUs::NoButton. The 60 frames
    // outlast the close animation, so the dialog may be destroyed on return and its pointer must
    // not be used again.
    void answerAndClose(UIRateUs* dialog, engine::Ref<engine::Button> UIRateUs::*button) {
        ((*dialog).*button)->onClick.invoke();
        frames(60);
    }
    void waitSeconds(double s) {
        engine::CalendarClock::advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(s)));
    }
    std::shared_ptr<IReviewService> saved;
    std::shared_ptr<FakeReview> review;
    RateUsController* controller = nullptr;
};

TEST_F(RateUsTest, FreshInstallShowsTheDialog) {
    UIRateUs* dialog = ask();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsPanelShown);
    EXPECT_TRUE(dialog->IsShowingAnim);
    EXPECT_EQ(RateUsController::GetRateUsResult(), 0);
}

TEST_F(RateUsTest, DeclineWaitsForTheDelay) {
    UIRateUs* dialog = ask();
    ASSERT_NE(dialog, nullptr);
    frames(40);
    engine::Ref<GameObject> dialogObject = &dialog->gameObject();
    answerAndClose(dialog, &UIRateUs::NoButton);
    EXPECT_EQ(RateUsController::GetRateUsResult(), -1);
    EXPECT_FALSE(dialogObject); // released after its close animation
    // One second short of 259200 s the request is refused; the next second completes the delay,
    // and reaching it exactly is enough to show the dialog again.
    waitSeconds(259199);
    EXPECT_EQ(ask(), nullptr);
    waitSeconds(1);
    EXPECT_NE(ask(), nullptr);
}

TEST_F(RateUsTest, YesIsFinalForShowRateUsButNotForTheReAsk) {
    UIRateUs* dialog = ask();
    frames(40);
    answerAndClose(dialog, &UIRateUs::YesButton);
    EXPECT_EQ(RateUsController::GetRateUsResult(), 1);
    EXPECT_EQ(review->requests, 1);
    EXPECT_EQ(review->launches, 1);
    // Ten full delays go by, so the refusal that follows comes from the stored 1 and not from the
    // waiting time.
    waitSeconds(10 * 259200.0);
    EXPECT_EQ(ask(), nullptr);
    controller->ReRateUsRoutine(); // no decline on record: shown
    frames(2);
    EXPECT_NE(controller->UIRateUsInstance.get(), nullptr);
}

TEST_F(RateUsTest, ReAskRespectsARecentDecline) {
    // A stored 1 blocks ShowRateUs, yet the re-ask still shows the dialog. The No answer then
    // starts the delay, and the second re-ask, with no wait in between, shows nothing.
    Persistence::SaveEncrypted<int>(RateUsController::RateUsResultSaveKey, 1);
    UIRateUs* dialog = nullptr;
    controller->ReRateUsRoutine();
    frames(2);
    dialog = controller->UIRateUsInstance.get();
    ASSERT_NE(dialog, nullptr);
    frames(40);
    answerAndClose(dialog, &UIRateUs::NoButton);
    controller->UIRateUsInstance.reset();
    controller->ReRateUsRoutine();
    frames(2);
    EXPECT_EQ(controller->UIRateUsInstance.get(), nullptr);
}

TEST_F(RateUsTest, CloseButtonClosesThePanelAndRecordsADecline) {
    UIRateUs* dialog = ask();
    frames(40);
    dialog->CloseButton->onClick.invoke(); // the panel's own close, then the controller's (ignored)
    EXPECT_TRUE(dialog->IsClosingAnim);
    EXPECT_EQ(RateUsController::GetRateUsResult(), -1);
    EXPECT_FALSE(controller->IsRateUsDelayElapsed());
}

TEST_F(RateUsTest, UnreadableTimeRecordCountsAsElapsed) {
    // The stored decline makes the delay matter for ask(); the text saved next is a quoted string
    // that does not parse as a date.
    Persistence::SaveEncrypted<int>(RateUsController::RateUsResultSaveKey, -1);
    Persistence::SaveRecordText(RateUsController::RateUsLastShow, "\"not a date\"");
    EXPECT_TRUE(controller->IsRateUsDelayElapsed());
    EXPECT_NE(ask(), nullptr);
}

TEST_F(RateUsTest, ReviewErrorsAreLoggedAndTheAnswerStays) {
    review->requestError = 3;
    controller->OnYesClick();
    frames(2);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "In-app review request failed with error 3"));
    EXPECT_EQ(review->launches, 0);
    review->requestError = 0;
    review->launchError = 5;
    // Runs the review flow again, this time past the request and into a failing launch. Neither
    // error takes back the 1 stored by OnYesClick.
    controller->PlatformNativeRateUs();
    frames(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "In-app review launch failed with error 5"));
    EXPECT_EQ(RateUsController::GetRateUsResult(), 1);
}

TEST_F(RateUsTest, FailedDialogLoadShowsNothing) {
    // Drops the dialog template registered in SetUp, so the load has nothing to build and the
    // instance stays empty.
    engine::Addressables::reset();
    EXPECT_EQ(ask(), nullptr);
}

} // namespace
