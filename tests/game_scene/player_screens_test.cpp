// The screens a player meets around a fight, in the real game scene: the loss screen offers no
// claim, the skill's banner hides no fighter, and the other screens that must not get in the way.
#include "adapters/AdsManager.h"
#include "game/combat/PunchTutorTrigger.h"
#include "game/combat/SlowmoController.h"
#include "game/flow/ClaimUI.h"
#include "game/menu/PauseScreen.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillUI.h"
#include "platform/app/DeviceEvents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game_scene/GameSceneTest.h"

#include <string>
#include <vector>

namespace {

using gametest::GameSceneTest;

class PlayerScreens : public GameSceneTest {
  protected:
    static bool rewardShown() { return ClaimUI::Instance && ClaimUI::Instance->claimUI->activeInHierarchy(); }
    // The player falls and lets the revive offer run out: the level is lost.
    void loseTheLevel() {
        dropOff(player());
        ASSERT_TRUE(runUntil(60 * 8, [] { return rewardShown(); }));
        ASSERT_FALSE(ClaimUI::Instance->isWin);
    }
    // A key pressed and let go through the window's events, as a player presses it.
    void press(engine::Key key) {
        engine::applyDeviceEvent(engine::DeviceEvent::key(key, true));
        frames(1);
        engine::applyDeviceEvent(engine::DeviceEvent::key(key, false));
        frames(1);
    }
    // Every bone of every fighter of the level, the player's included.
    std::vector<engine::Rigidbody*> fighterBones() {
        std::vector<engine::Rigidbody*> bones =
            player().gameObject().getComponentsInChildren<engine::Rigidbody>();
        for (std::size_t i = 0; i < level().enemies.size(); ++i)
            for (auto* rb :
                 enemy(static_cast<int>(i)).gameObject().getComponentsInChildren<engine::Rigidbody>())
                bones.push_back(rb);
        return bones;
    }
};

TEST_F(PlayerScreens, ALossOffersNoClaimAndNoAdvertisementPaysIt) {
    startFight(1);
    LevelManager::Main->InitEnemies();
    dropOff(enemy(0)); // one enemy knocked off: the level has money on it
    frames(30);
    loseTheLevel();
    ASSERT_GT(ClaimUI::Instance->addMoney, 0) << "the level had money on it";
    frames(120); // "No, thanks" shows
    EXPECT_EQ(button("ClaimButton"), nullptr) << "no pressable claim on LEVEL FAILED";
    ASSERT_NE(button("NoThanks"), nullptr);
    const int money = MenuUI::Main->Money();
    ClaimUI::Instance->Claim(); // a stray press reaching the hidden button
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::None);
    ClaimUI::Instance->GetReward(); // a reward that arrives anyway
    EXPECT_EQ(MenuUI::Main->Money(), money);
    EXPECT_TRUE(rewardShown()) << "the loss screen stays until its own choice";
}

TEST_F(PlayerScreens, AWinStillOffersTheClaim) {
    startFight(0);
    dropEveryEnemy();
    ASSERT_TRUE(runUntil(240, [] { return rewardShown(); }));
    ASSERT_TRUE(ClaimUI::Instance->isWin);
    EXPECT_NE(button("ClaimButton"), nullptr);
}

TEST_F(PlayerScreens, TheSkillsBannerHidesNoFighter) {
    engine::Prefs::setInt("SkinSkill0", 1); // the Boxer's gloves, a 6 s skill with a banner
    startFight(3);
    LevelManager::gameState = GameState::Game;
    SkillUI& ui = *SkillUI::Instance;
    ui.Change(true);
    ui.CompleteTimer();
    ui.StartSkill();
    ASSERT_TRUE(ui.skillHint->activeInHierarchy()) << "the banner shows while the skill runs";
    auto* banner = ui.skillHint->getComponent<engine::RectTransform>();
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(banner && cam);
    int seen = 0;
    for (int f = 0; f < 120 && ui.skillHint->activeInHierarchy(); f += 10, frames(10))
        for (engine::Rigidbody* bone : fighterBones()) {
            engine::Vec3 p = cam->worldToScreenPoint(bone->position());
            if (p.z <= 0) continue;
            ++seen;
            EXPECT_FALSE(banner->containsScreenPoint({p.x, p.y}))
                << bone->gameObject().name() << " under the banner at frame " << f;
        }
    EXPECT_GT(seen, 0);
}

TEST_F(PlayerScreens, AnOwnedSkinIsNeverShownLockedAfterAnUnlockOnTheProgressDisplay) {
    // A win has just brought skin 1's progress to full: the menu shows the unlock.
    engine::Prefs::setFloat("Skin1", 1.f);
    LevelManager::showProgress = true;
    MenuUI::showSkinProg = 1;
    openScene(0);
    realSeconds(1.f);
    MenuUI& menu = *MenuUI::Main;
    ASSERT_EQ(menu.skinId, 1);
    ASSERT_TRUE(menu.startButtonObj->activeInHierarchy());
    // The player browses back to the Boxer and plays; the attempt ends and the menu opens again.
    menu.Left();
    realSeconds(0.5f);
    ASSERT_EQ(menu.skinId, 0);
    openScene(0);
    realSeconds(1.f);
    EXPECT_EQ(MenuUI::Main->skinId, 0);
    EXPECT_TRUE(MenuUI::Main->startButtonObj->activeInHierarchy()) << "PLAY for the Boxer";
    EXPECT_FALSE(MenuUI::Main->progressBar->activeInHierarchy()) << "no LOCKED bar on an owned skin";
}

TEST_F(PlayerScreens, ThePunchTutorialHoldsItsPauseAndIsNotClosedByAHammeredPunch) {
    startFight(0);
    SlowmoController::main->MakeSlowmo(); // slow motion easing back while the tutorial shows
    PunchTutorTrigger::tutorRequested.invoke();
    frames(1);
    MenuUI& menu = *MenuUI::Main;
    ASSERT_TRUE(menu.tutPunch->activeInHierarchy());
    const double scaled = engine::Time::time();
    for (int i = 0; i < 20; ++i) // PUNCH hammered for two thirds of a second
        press(engine::Key::Space);
    EXPECT_TRUE(menu.tutPunch->activeInHierarchy()) << "shown long enough to be read";
    EXPECT_EQ(engine::Time::time(), scaled) << "the fight stays paused under it";
    realSeconds(0.3f);
    EXPECT_EQ(engine::Time::time(), scaled) << "slow motion's recovery does not lift the pause";
    press(engine::Key::Space);
    EXPECT_FALSE(menu.tutPunch->activeInHierarchy()) << "a press after that moment closes it";
    EXPECT_FALSE(engine::Time::paused());
}

TEST_F(PlayerScreens, LosingFocusPausesUnderThePauseScreenAndTheNextPressGoesOn) {
    struct Case {
        int lang;
        const char* text;
        engine::Key goOn; // Escape: no key in the game; Space: the punch
    } cases[] = {{0, "PAUSED — tap to go on", engine::Key::Escape},
                 {1, "ПАУЗА — коснитесь, чтобы продолжить", engine::Key::Space}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        relaunch();
        engine::Prefs::setInt("Lang", c.lang);
        startFight(0);
        frames(3);
        engine::applyDeviceEvent(engine::DeviceEvent::focus(false)); // and it never comes back
        frames(2);
        engine::Button* screen = button("PauseScreen");
        ASSERT_TRUE(screen) << "the pause screen shows";
        auto* text =
            screen->gameObject().transform().find("SafeArea/Text")->gameObject().getComponent<engine::Text>();
        EXPECT_EQ(text->text, c.text);
        const double scaled = engine::Time::time();
        frames(30);
        EXPECT_EQ(engine::Time::time(), scaled) << "the world stands still";
        press(c.goOn);
        frames(1);
        EXPECT_FALSE(engine::Time::paused()) << "the next press goes on";
        EXPECT_EQ(button("PauseScreen"), nullptr);
        frames(10);
        EXPECT_GT(engine::Time::time(), scaled);
    }
    // The focus coming back goes on too.
    engine::applyDeviceEvent(engine::DeviceEvent::focus(false));
    frames(2);
    ASSERT_TRUE(PauseScreen::inBackground());
    engine::applyDeviceEvent(engine::DeviceEvent::focus(true));
    frames(2);
    EXPECT_FALSE(engine::Time::paused());
    EXPECT_EQ(button("PauseScreen"), nullptr);
}

TEST_F(PlayerScreens, APunchHammeredAsTheLastEnemyFallsDoesNotPressTheRewardScreen) {
    startFight(0);
    dropEveryEnemy();
    int afterShown = 0;
    for (int i = 0; i < 200 && afterShown < 15; ++i) { // PUNCH hammered through the screen's coming
        press(engine::Key::Space);
        afterShown += rewardShown();
    }
    ASSERT_TRUE(rewardShown());
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::None) << "CLAIM not pressed by the fight's punches";
    realSeconds(0.5f);
    press(engine::Key::Space);
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::Rewarded) << "a press after a moment's rest claims";
}

TEST_F(PlayerScreens, EscapeOnTheMenuAsksToQuitAndQuitEndsTheGame) {
    openScene(0);
    realSeconds(0.5f);
    press(engine::Key::Escape);
    ASSERT_TRUE(button("Stay")) << "the question shows";
    ASSERT_TRUE(button("Quit"));
    EXPECT_FALSE(engine::World::current().quitRequested());
    realSeconds(0.5f);
    press(engine::Key::Escape); // Escape again: stay
    frames(2);
    EXPECT_EQ(button("Stay"), nullptr) << "closed, and not asked again by the same Escape";
    EXPECT_FALSE(engine::World::current().quitRequested());
    realSeconds(0.5f);
    press(engine::Key::Escape);
    ASSERT_TRUE(button("Quit"));
    button("Quit")->onClick.invoke();
    EXPECT_TRUE(engine::World::current().quitRequested());
}

TEST_F(PlayerScreens, TheFirstLevelTellsHowToPlayUntilTheFirstTap) {
    openScene(0);
    MenuUI::Main->Play();
    frames(3);
    engine::GameObject* howTo = MenuUI::Main->howToPlay.get();
    ASSERT_TRUE(howTo && howTo->activeInHierarchy());
    const std::string text = howTo->transform().find("Text")->gameObject().getComponent<engine::Text>()->text;
    for (const char* word : {"PUNCH", "RAGE", "RUN", "kicks", "skill", "advertisement"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
    press(engine::Key::Space); // the tap that starts the fight
    EXPECT_FALSE(howTo->activeInHierarchy());
    openScene(3);
    MenuUI::Main->Play();
    frames(3);
    EXPECT_FALSE(MenuUI::Main->howToPlay->activeInHierarchy()) << "later levels start without it";
}

} // namespace
