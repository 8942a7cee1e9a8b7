// Transition cover, panels, the panel stack, message popups and show/hide elements, on the
// virtual clock.
#include "framework/ui/BigPanel.h"
#include "framework/ui/PopupPanel.h"
#include "framework/ui/UILoaderBetween.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIPopUps.h"
#include "framework/ui/UIPopupMessage.h"
#include "framework/ui/UIShowHideElement.h"
#include "platform/assets/Addressables.h"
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

constexpr float kStep = 0.125f; // exact in binary, so waits and tweens end on known frames

// Base for the tests below. Time moves only when a test asks for it, in steps of 0.125 s, so a
// duration turns into a step count: 0.5 s is 4 steps, and 0.3 s is over by the third (0.375 s).
class UiTest : public uitest::UiFixture {
  protected:
    // Adds a RectTransform to every object, which the UI components and anchored positions in
    // these tests work with. Without a parent the object is created at the root.
    static GameObject& ui(const std::string& name, GameObject* parent = nullptr) {
        GameObject& go = GameObject::create(name, parent ? &parent->transform() : nullptr);
        go.addComponent<engine::RectTransform>();
        return go;
    }
    void steps(int n) { frames(n, kStep); }
};

// ---------------------------------------------------------------- transition cover

class LoaderTest : public UiTest {
  protected:
    // Places the loader between two siblings, so that a move to the end of the canvas can be
    // observed. The second image is inactive and has alpha 0.3, a value that tells an untouched
    // image from one reset to 1 or faded to 0.
    UILoaderBetween& makeLoader(bool withHiddenImage = true) {
        GameObject& root = ui("Canvas");
        ui("Sibling", &root);
        GameObject& go = ui("Loader", &root);
        auto& loader = go.addComponent<UILoaderBetween>();
        shown = &ui("Bg", &go).addComponent<engine::Image>();
        loader.LoaderBcgrImages.push_back(shown);
        if (withHiddenImage) {
            GameObject& h = ui("Hint bg", &go);
            hidden = &h.addComponent<engine::Image>();
            hidden->color.a = 0.3f;
            h.setActive(false);
            loader.LoaderBcgrImages.push_back(hidden);
        }
        ui("Later sibling", &root);
        return loader;
    }
    engine::Image* shown = nullptr;
    engine::Image* hidden = nullptr;
};

TEST_F(LoaderTest, ShowFadesActiveImagesInOverHalfASecondByDefault) {
    UILoaderBetween& loader = makeLoader();
    ui("Later", &loader.transform().parent()->gameObject());
    int done = 0;
    loader.Show([&] { ++done; }, false);
    // Show must move the loader behind its last sibling in the list, which makes it draw over the
    // rest of the canvas.
    EXPECT_EQ(loader.transform().siblingIndex(), loader.transform().parent()->childCount() - 1);
    EXPECT_FLOAT_EQ(loader.timeToShowHide, 0.5f);
    EXPECT_FLOAT_EQ(shown->color.a, 0.f);
    // Three steps are 0.375 s of the 0.5 s fade: alpha is strictly between 0 and 1 and the
    // callback has not run. The fourth step ends both.
    steps(3);
    EXPECT_EQ(done, 0);
    EXPECT_GT(shown->color.a, 0.f);
    EXPECT_LT(shown->color.a, 1.f);
    steps(1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(shown->color.a, 1.f);
    EXPECT_FLOAT_EQ(hidden->color.a, 0.3f); // inactive images are not faded in
}

TEST_F(LoaderTest, EditedDurationIsKeptAndEmptyListStillWaits) {
    GameObject& go = ui("Loader");
    auto& loader = go.addComponent<UILoaderBetween>();
    loader.timeToShowHide = 0.25f;
    int done = 0;
    // No images are registered, so nothing fades, yet the callback still waits the full 0.25 s, or
    // two steps. Callers can rely on the delay whatever the list holds.
    loader.Show([&] { ++done; }, true);
    steps(1);
    EXPECT_EQ(done, 0);
    steps(1);
    EXPECT_EQ(done, 1);
}

TEST_F(LoaderTest, HideFadesEveryImageOutAndDeactivates) {
    UILoaderBetween& loader = makeLoader();
    GameObject& normal = ui("Normal", &loader.gameObject());
    GameObject& hint = ui("Hint", &loader.gameObject());
    loader.NormalObject = &normal;
    loader.HintObject = &hint;
    int done = 0;
    // With true as the second argument the hint object is shown and the normal one switched off.
    // Alphas are set to 1 at once, before the fade begins.
    loader.Hide([&] { ++done; }, true);
    EXPECT_FALSE(normal.activeSelf());
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_FLOAT_EQ(hidden->color.a, 1.f); // inactive images are reset to full alpha too
    steps(3);
    EXPECT_EQ(done, 0);
    // The loader has to stay active until the fade is over; it is deactivated by the time the
    // callback has been counted.
    EXPECT_TRUE(loader.gameObject().activeSelf());
    steps(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(loader.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(shown->color.a, 0.f);
}

TEST_F(LoaderTest, OverlayActsOnlyAfterTheFadeInHasEnded) {
    UILoaderBetween& loader = makeLoader(false);
    // Starts at -1, which no fade produces, so an action that never ran cannot pass for one that
    // saw a real alpha.
    float alphaAtAction = -1.f;
    int actions = 0;
    loader.ShowHideOverlay([&] { ++actions, alphaAtAction = shown->color.a; }, false);
    steps(3);
    EXPECT_EQ(actions, 0);
    steps(1);
    EXPECT_EQ(actions, 1);
    EXPECT_FLOAT_EQ(alphaAtAction, 1.f);
    // Fade in and fade out take four steps each, so the whole overlay lasts 1 s with the action at
    // the midpoint.
    steps(4);
    EXPECT_FALSE(loader.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(shown->color.a, 0.f);
}

// ---------------------------------------------------------------- panels

struct Dialog {
    // These are plain pointers into the dialog's hierarchy. They dangle once a panel with
    // DeleteOnClose has finished closing, so a test that goes that far must hold an engine::Ref
    // instead.
    GameObject* root;
    PopupPanel* panel;
    engine::Image* background;
    engine::RectTransform* body;
    engine::CanvasGroup* inner;
    engine::Button* close;
};

// Builds a dialog whose optional parts can be left out. Without a background the pointer stays
// null from the value initialisation; without a body the Body object still exists but is not given
// to the panel as ScalableRect. The panel's references are assigned inside the awake batch, so new
// wiring belongs before endAwakeBatch.
Dialog makeDialog(bool withBody = true, bool withBackground = true, bool deleteOnClose = true) {
    engine::World::current().beginAwakeBatch();
    Dialog d{};
    d.root = &GameObject::create("Dialog");
    d.root->addComponent<engine::RectTransform>();
    d.inner = &d.root->addComponent<engine::CanvasGroup>();
    if (withBackground) {
        GameObject& bg = GameObject::create("Background", &d.root->transform());
        bg.addComponent<engine::RectTransform>();
        d.background = &bg.addComponent<engine::Image>();
    }
    GameObject& body = GameObject::create("Body", &d.root->transform());
    d.body = &body.addComponent<engine::RectTransform>();
    GameObject& close = GameObject::create("Close", &body.transform());
    close.addComponent<engine::RectTransform>();
    close.addComponent<engine::Image>();
    d.close = &close.addComponent<engine::Button>();
    d.panel = &d.root->addComponent<PopupPanel>();
    d.panel->InnerCGroup = d.inner;
    if (withBody) d.panel->ScalableRect = d.body;
    d.panel->Background = d.background;
    d.panel->CloseButton = d.close;
    d.panel->DeleteOnClose = deleteOnClose;
    engine::World::current().endAwakeBatch();
    return d;
}

class PanelTest : public UiTest {};

TEST_F(PanelTest, PopupPunchesInOnRealTimeEvenWhenPaused) {
    Dialog d = makeDialog();
    d.root->setActive(false);
    // Game time is stopped, so whatever moves from here on runs on real time.
    engine::Time::setTimeScale(0.f);
    d.panel->Show();
    EXPECT_TRUE(d.root->activeSelf());
    EXPECT_TRUE(d.panel->IsShowingAnim && d.panel->IsPanelShown);
    // Input is blocked for as long as the show animation runs and returns when it ends, so a
    // half-open dialog cannot be clicked.
    EXPECT_FALSE(d.inner->blocksRaycasts);
    EXPECT_FLOAT_EQ(d.background->color.a, 0.f);
    steps(1);
    EXPECT_GT(d.body->transform().localScale().x, 1.f); // the punch swells first
    steps(2);
    EXPECT_NEAR(d.background->color.a, 0.82f, 1e-5f); // 0.3 s fade
    EXPECT_TRUE(d.panel->IsShowingAnim);
    steps(1);
    EXPECT_FALSE(d.panel->IsShowingAnim);
    EXPECT_TRUE(d.inner->blocksRaycasts);
    EXPECT_NEAR(d.body->transform().localScale().x, 1.f, 1e-5f);
}

TEST_F(PanelTest, PopupWithoutBodyFinishesOnScaledTime) {
    Dialog d = makeDialog(false);
    engine::Time::setTimeScale(0.f);
    d.panel->Show();
    // One second of steps changes nothing while the time scale is 0. Once it is 1 again, the panel
    // needs four more steps, 0.5 s, to finish.
    steps(8);
    EXPECT_TRUE(d.panel->IsShowingAnim); // frozen game time
    engine::Time::setTimeScale(1.f);
    steps(3);
    EXPECT_TRUE(d.panel->IsShowingAnim);
    steps(1);
    EXPECT_FALSE(d.panel->IsShowingAnim);
}

TEST_F(PanelTest, RequestsDuringAnimationsAreIgnored) {
    Dialog d = makeDialog(true, true, false);
    d.panel->Show();
    // A Close during the show is dropped, not queued: the panel goes on to finish opening, and a
    // fresh Close is needed afterwards.
    d.panel->Close(); // during the show
    EXPECT_FALSE(d.panel->IsClosingAnim);
    steps(4);
    d.panel->Close();
    EXPECT_TRUE(d.panel->IsClosingAnim);
    d.panel->Show(); // during the close
    EXPECT_TRUE(d.panel->IsClosingAnim);
    EXPECT_FALSE(d.inner->blocksRaycasts);
    // Four steps are 0.5 s, past the 0.4 s shrink but short of the 0.6 s fade. The fifth step
    // reaches 0.625 s and completes the close, so the longer of the two decides.
    steps(4);
    EXPECT_EQ(d.body->transform().localScale(), engine::Vec3(0.f, 0.f, 1.f)); // 0.4 s shrink
    EXPECT_TRUE(d.panel->IsClosingAnim); // the background fade takes 0.6 s
    steps(1);
    EXPECT_FALSE(d.panel->IsClosingAnim);
    EXPECT_FALSE(d.panel->IsPanelShown);
    EXPECT_FALSE(d.root->activeSelf()); // kept, not deleted
}

TEST_F(PanelTest, CloseButtonClosesAndDeleteOnCloseReleasesTheObject) {
    Dialog d = makeDialog();
    // The Ref turns false when the object is destroyed, which makes it usable after the close,
    // unlike d.root.
    engine::Ref<GameObject> root = d.root;
    d.panel->Show();
    // The show has to end first, because a click during it would be ignored like any other Close.
    steps(4);
    d.close->onClick.invoke();
    EXPECT_TRUE(d.panel->IsClosingAnim);
    steps(5);
    EXPECT_FALSE(root);
}

TEST_F(PanelTest, PopupWithoutBackgroundStaysClosing) {
    Dialog d = makeDialog(true, false, false);
    d.panel->Show();
    steps(4);
    d.panel->Close();
    // 20 steps are 2.5 s, far beyond the 0.6 s a background fade takes. The panel still counts as
    // closing, so the Show that follows is refused.
    steps(20);
    EXPECT_TRUE(d.panel->IsClosingAnim);
    d.panel->Show();
    EXPECT_FALSE(d.panel->IsShowingAnim);
}

TEST_F(PanelTest, BigPanelFadesOnScaledTimeAndStaysActiveWhenClosed) {
    GameObject& go = ui("Big");
    auto& group = go.addComponent<engine::CanvasGroup>();
    auto& big = go.addComponent<BigPanel>();
    big.CGroup = &group;
    big.Show();
    // Raycasts go off at the start of both directions and come back only when a show has ended.
    EXPECT_FALSE(group.blocksRaycasts);
    EXPECT_FLOAT_EQ(group.alpha, 0.f);
    steps(3);
    EXPECT_TRUE(big.IsShowingAnim);
    steps(1);
    EXPECT_FALSE(big.IsShowingAnim);
    EXPECT_TRUE(group.blocksRaycasts);
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
    big.Close();
    EXPECT_FALSE(group.blocksRaycasts);
    steps(4);
    EXPECT_FALSE(big.IsClosingAnim);
    EXPECT_FLOAT_EQ(group.alpha, 0.f);
    // Closing leaves the object active with alpha 0 and raycasts off, in contrast to PopupPanel,
    // which deactivates or deletes its object.
    EXPECT_TRUE(go.activeSelf());
}

TEST_F(PanelTest, ManagerTracksPanelsAndEmptiesAtSceneLoad) {
    world().registerScene("Next", 1, [] {});
    UIManager* m = UIManager::I();
    // The handlers capture these vectors by reference, so the manager must not raise events after
    // this test returns; it is destroyed at the end of the test.
    std::vector<IPanel*> shownEvents, closedEvents;
    m->PanelStartShowEvent.subscribe([&](IPanel* p) { shownEvents.push_back(p); });
    m->PanelFinishCloseEvent.subscribe([&](IPanel* p) { closedEvents.push_back(p); });
    Dialog a = makeDialog(true, true, false);
    Dialog b = makeDialog(true, true, true);
    engine::Ref<GameObject> bRoot = b.root;
    m->ShowPanel(a.panel);
    m->ShowPanel(b.panel);
    EXPECT_EQ(shownEvents.size(), 2u);
    steps(4);
    // Panel b was shown last and is therefore the top one; a stays open underneath.
    m->CloseTopPanel(false);
    EXPECT_TRUE(b.panel->IsClosingAnim);
    EXPECT_FALSE(a.panel->IsClosingAnim);
    steps(5);
    ASSERT_EQ(closedEvents.size(), 1u);
    // Object b has already been deleted here, so its pointer serves as an identity and must not be
    // dereferenced.
    EXPECT_EQ(closedEvents[0], b.panel);
    EXPECT_FALSE(bRoot);
    EXPECT_EQ(m->OpenPanels(), std::vector<IPanel*>{a.panel});

    // A scene load asks the open panels to close and forgets them.
    a.root->dontDestroyOnLoad();
    // Both the manager and panel a have to outlive the load, or there would be nothing left to
    // inspect afterwards.
    m->gameObject().dontDestroyOnLoad();
    ASSERT_TRUE(world().loadSceneNow("Next"));
    EXPECT_TRUE(a.panel->IsClosingAnim);
    EXPECT_TRUE(m->Panels.empty());
    // The manager was exempted from scene cleanup above, so the test has to remove it itself.
    UIManager::Destroy(true);
}

TEST_F(PanelTest, MainCanvasAndPopupContainerAreFoundByTag) {
    // The scene holds a canvas and no separate popup container, so PopupsContainer is expected to
    // be the canvas's own transform.
    world().registerScene("Next", 1, [] {
        GameObject& canvas = GameObject::create("Canvas");
        canvas.setTag("MainCanvas");
    });
    UIManager* m = UIManager::I();
    m->gameObject().dontDestroyOnLoad();
    ASSERT_TRUE(world().loadSceneNow("Next"));
    ASSERT_NE(m->MainCanvasObject(), nullptr);
    EXPECT_EQ(m->MainCanvasObject()->name(), "Canvas");
    EXPECT_EQ(m->PopupsContainer.get(), &m->MainCanvasObject()->transform());
    UIManager::Destroy(true);
}

// ---------------------------------------------------------------- message popups

void registerMessagePopup() {
    // Registers the template that UIPopUps instantiates. It needs a text and a show/hide element
    // wired into the message; the element slides from y = -200 to y = 0.
    engine::Addressables::registerTemplate(
        "UIPopupMessage", engine::Prefab("UIPopupMessage", [](GameObject& root) {
            root.addComponent<engine::RectTransform>();
            GameObject& label = GameObject::create("Description", &root.transform());
            label.addComponent<engine::RectTransform>();
            auto& text = label.addComponent<engine::Text>();
            auto& she = root.addComponent<UIShowHideElement>();
            she.bMove = true;
            she.HiddenPosition = {0.f, -200.f};
            she.ShownPosition = {0.f, 0.f};
            auto& message = root.addComponent<UIPopupMessage>();
            message.Description = &text;
            message.SHE = &she;
        }));
}

class PopupMessageTest : public UiTest {
  protected:
    // The template is registered before the spawner exists, so the first ShowInfoPanel can already
    // find it.
    UIPopUps& makeSpawner() {
        registerMessagePopup();
        return ui("Popups").addComponent<UIPopUps>();
    }
};

TEST_F(PopupMessageTest, AtMostThreePopupsThenTheOldestIsReusedOnTop) {
    UIPopUps& popups = makeSpawner();
    popups.ShowInfoPanel("A");
    popups.ShowInfoPanel("B"); // before the first has been made: each request makes one
    // Popups are not there straight after the request, so the tests advance two steps before
    // touching InfoPanels.
    steps(2);
    popups.ShowInfoPanel("C");
    steps(2);
    ASSERT_EQ(popups.InfoPanels.size(), 3u);
    UIPopupMessage* oldest = popups.InfoPanels.front().get();
    EXPECT_EQ(oldest->ShownText(), "A");
    steps(6); // 1.0 s into the first message
    popups.ShowInfoPanel("D");
    EXPECT_EQ(popups.InfoPanels.size(), 3u);
    // The reused popup moves from the front to the back of the list. That order is what makes
    // front() the oldest, and the sibling order follows so that it draws on top.
    EXPECT_EQ(popups.InfoPanels.back().get(), oldest);
    EXPECT_EQ(oldest->ShownText(), "D");
    EXPECT_EQ(oldest->transform().siblingIndex(), popups.transform().childCount() - 1);
    EXPECT_EQ(popups.transform().childCount(), 3);
    steps(9); // 1.125 s: the restarted auto-hide has not run out
    EXPECT_TRUE(oldest->gameObject().activeSelf());
    // Nine plus four steps are 1.625 s, beyond the 1.2 s display and 0.3 s slide, which end at 1.5
    // s.
    steps(4); // hidden after 1.2 s, then the 0.3 s slide
    EXPECT_FALSE(oldest->gameObject().activeSelf());
}

TEST_F(PopupMessageTest, SecondShowReplacesTheAutoHide) {
    UIPopUps& popups = makeSpawner();
    popups.ShowInfoPanel("A");
    steps(2);
    UIPopupMessage* m = popups.InfoPanels.front().get();
    steps(4); // 0.5 s
    m->Show("B");
    // If the first timer survived, it would fire about 0.7 s after the second show and the slide
    // would be over by 1.0 s. Still being active at 1.125 s proves that it was cancelled.
    steps(9); // 1.125 s after the second show (1.625 s after the first)
    EXPECT_TRUE(m->gameObject().activeSelf());
    steps(4); // hidden at 1.25 s, after the 0.3 s slide
    EXPECT_FALSE(m->gameObject().activeSelf());
}

TEST_F(PopupMessageTest, MissingAssetCreatesNothing) {
    // Bypasses makeSpawner, so this test registers no template. The request must then fail without
    // leaving a list entry or a child object behind.
    auto& popups = ui("Popups").addComponent<UIPopUps>();
    popups.ShowInfoPanel("A");
    steps(3);
    EXPECT_TRUE(popups.InfoPanels.empty());
    EXPECT_EQ(popups.transform().childCount(), 0);
}

TEST_F(UiTest, ShowHideElementMovesAndScalesOnRealTime) {
    GameObject& go = ui("Element");
    auto& she = go.addComponent<UIShowHideElement>();
    she.bMove = she.bScale = true;
    she.HiddenPosition = {0.f, -100.f};
    she.ShownPosition = {0.f, 50.f};
    she.HiddenScale = engine::Vec3(0.5f);
    she.ShownScale = engine::Vec3(1.f);
    she.Duration = 0.25f;
    she.DisableAfterHide = false;
    go.setActive(false);
    engine::Time::setTimeScale(0.f);
    // Show activates the object and puts it at the hidden position at once, so the move starts
    // from there and not from where the element happened to be.
    she.Show(true);
    EXPECT_TRUE(go.activeSelf());
    EXPECT_EQ(go.getComponent<engine::RectTransform>()->anchoredPosition(), engine::Vec2(0.f, -100.f));
    // Two steps are exactly the 0.25 s duration, and they count although the time scale is 0.
    steps(2);
    EXPECT_EQ(go.getComponent<engine::RectTransform>()->anchoredPosition(), engine::Vec2(0.f, 50.f));
    she.Hide(false);
    steps(2);
    EXPECT_TRUE(go.activeSelf()); // DisableAfterHide off
    EXPECT_EQ(go.getComponent<engine::RectTransform>()->anchoredPosition(), engine::Vec2(0.f, -100.f));
    EXPECT_EQ(go.transform().localScale(), engine::Vec3(0.5f));
    she.DisableAfterHide = true;
    she.Show(false);
    steps(2);
    // Delay 0.125 s plus duration 0.25 s makes 0.375 s, so the object is deactivated on the third
    // step and not the second.
    she.Delay = 0.125f;
    she.Hide(true);
    steps(2);
    EXPECT_TRUE(go.activeSelf()); // still within the delay + duration
    steps(1);
    EXPECT_FALSE(go.activeSelf());
}

} // namespace
