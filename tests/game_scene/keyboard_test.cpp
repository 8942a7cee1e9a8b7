// Playing the real game scene without a pointer: key presses alone, sent as the window sends
// them, go from the menu through level 1, its win and the reward wheel to the next level; a
// gamepad opens a meta screen from the menu and closes it with B, and starts, speeds up and
// opens a loot box. Where the focus is comes from
// the UI dump, as a player would see it on screen. Each screen of the level flow (rate-us, the
// reward, the advertisement, the skill pop-up, the revive offer, the failed screen) opens on its main action
// and takes its keys.
#include "framework/meta/FLootBox.h"
#include "framework/meta/LootBoxController.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RouletteUI.h"
#include "game/menu/Selector.h"
#include "game/meta/MetaProgression.h"
#include "game/meta/MetaScreens.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillUI.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DeviceEvents.h"
#include "platform/core/Screen.h"
#include "platform/input/DeviceEvent.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDump.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiRenderer.h"
#include "tests/game_scene/GameSceneTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

namespace {

using engine::DeviceEvent;
using engine::GamepadButton;
using engine::Key;
using engine::Vec3;

struct Focus {
    std::string path;
    engine::ScreenRect rect;
};

class KeyboardPlayTest : public gametest::GameSceneTest {
  protected:
    void TearDown() override {
        for (Key k : held_)
            engine::applyDeviceEvent(DeviceEvent::key(k, false));
        held_.clear();
        GameSceneTest::TearDown();
        // A test that turned the screen leaves the next one the default.
        engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::Screen::setScale(1.f);
        engine::Screen::setSafeAreaInsets({});
    }
    // The focused element of the UI dump (empty path: nothing focused).
    static Focus focus() {
        const nlohmann::json ui = nlohmann::json::parse(engine::dumpVisibleUi());
        for (const auto& e : ui["elements"])
            if (e["focused"].get<bool>()) {
                const auto& r = e["rect"];
                return {e["path"].get<std::string>(),
                        {r["x"].get<float>(), r["y"].get<float>(), r["width"].get<float>(),
                         r["height"].get<float>()}};
            }
        return {};
    }
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    void hold(Key k, bool down) {
        if (held_.count(k) == static_cast<std::size_t>(down)) return; // the window sends changes only
        engine::applyDeviceEvent(DeviceEvent::key(k, down));
        if (down)
            held_.insert(k);
        else
            held_.erase(k);
    }
    void press(Key k) {
        hold(k, true);
        frames(1);
        hold(k, false);
        frames(1);
    }
    void pad(GamepadButton b) {
        engine::applyDeviceEvent(DeviceEvent::padButton(b, true));
        frames(1);
        engine::applyDeviceEvent(DeviceEvent::padButton(b, false));
        frames(1);
    }
    void releaseAll() {
        for (Key k : std::set<Key>(held_))
            hold(k, false);
    }
    // One frame of the fight by keys: walk round to the centre side of the enemy and punch it
    // outwards, tapping through the punch tutorial.
    void fightFrame(int frame) {
        MenuUI* menu = MenuUI::Main.get();
        if (menu && (menu->tutPunch->activeInHierarchy() || menu->tutorUI->activeInHierarchy())) {
            releaseAll();
            press(Key::Space);
            return;
        }
        Redirector* enemy = nullptr;
        for (const auto& e : level().enemies)
            if (e && e->gameObject().activeSelf()) enemy = e->gameObject().getComponent<Redirector>();
        if (!enemy) {
            releaseAll();
            frames(1);
            return;
        }
        const Vec3 me = player().bodyTransform()->position();
        const Vec3 them = enemy->bodyTransform()->position();
        Vec3 out(them.x, 0, them.z);
        out = glm::length(out) > 0.1f ? glm::normalize(out) : Vec3(0, 0, 1);
        const Vec3 spot = them - out * 0.7f;
        Vec3 go = spot - me;
        const float dist = glm::length(Vec3(them.x - me.x, 0, them.z - me.z));
        if (dist < 1.2f) go = them - me; // in reach: lean in
        hold(Key::W, go.z > 0.2f);
        hold(Key::S, go.z < -0.2f);
        hold(Key::D, go.x > 0.2f);
        hold(Key::A, go.x < -0.2f);
        // The punch starts on the release: hold Space a few frames, then let go.
        hold(Key::Space, dist < 1.5f && frame % 12 < 4);
        frames(1);
    }
    // Presses the d-pad (or the arrow keys) towards the element whose path ends with `target`
    // until it has the focus.
    bool padTo(const std::string& target, bool keys = false) {
        for (int step = 0; step < 30; ++step) {
            const Focus now = focus();
            if (endsWith(now.path, target)) return true;
            engine::ScreenRect goal{};
            bool found = false;
            const nlohmann::json ui = nlohmann::json::parse(engine::dumpVisibleUi());
            for (const auto& e : ui["elements"])
                if (endsWith(e["path"].get<std::string>(), target)) {
                    const auto& r = e["rect"];
                    goal = {r["x"].get<float>(), r["y"].get<float>(), r["width"].get<float>(),
                            r["height"].get<float>()};
                    found = true;
                }
            if (!found || now.path.empty()) return false;
            const float dx = (goal.x + goal.width / 2) - (now.rect.x + now.rect.width / 2);
            const float dy = (goal.y + goal.height / 2) - (now.rect.y + now.rect.height / 2);
            if (keys && std::abs(dy) > std::abs(dx))
                press(dy > 0 ? Key::Up : Key::Down);
            else if (keys)
                press(dx > 0 ? Key::Right : Key::Left);
            else if (std::abs(dy) > std::abs(dx))
                pad(dy > 0 ? GamepadButton::DpadUp : GamepadButton::DpadDown);
            else
                pad(dx > 0 ? GamepadButton::DpadRight : GamepadButton::DpadLeft);
        }
        return endsWith(focus().path, target);
    }

    // The names of the buttons of the screen on top that the directions reach from its focus.
    static std::set<std::string> reachable() {
        std::set<std::string> names;
        engine::FocusScope* top = engine::UiNavigator::topScope();
        if (!top || !engine::UiFocus::focused()) return names;
        const auto among = engine::UiNavigator::candidates(*top);
        std::vector<const engine::Button*> reached{engine::UiFocus::focused()};
        for (std::size_t i = 0; i < reached.size(); ++i) {
            const engine::UiNavigator::Candidate* at = nullptr;
            for (const auto& c : among)
                if (c.button == reached[i]) at = &c;
            if (!at) continue;
            for (auto d : {engine::UiNavigator::Direction::Up, engine::UiNavigator::Direction::Down,
                           engine::UiNavigator::Direction::Left, engine::UiNavigator::Direction::Right})
                if (const engine::Button* next = engine::UiNavigator::nearest(at->rect, d, among))
                    if (std::find(reached.begin(), reached.end(), next) == reached.end())
                        reached.push_back(next);
        }
        for (const engine::Button* b : reached)
            names.insert(b->gameObject().name());
        return names;
    }
    // The buttons of the screen on top that the directions never reach from its focus.
    static std::string unreachable() {
        engine::FocusScope* top = engine::UiNavigator::topScope();
        if (!top || !engine::UiFocus::focused()) return std::string("no screen on top");
        const std::set<std::string> reached = reachable();
        std::string missing;
        for (const auto& c : engine::UiNavigator::candidates(*top))
            if (!reached.count(c.button->gameObject().name())) missing += " " + c.button->gameObject().name();
        return missing;
    }

  private:
    std::set<Key> held_;
};

TEST_F(KeyboardPlayTest, KeysAloneGoFromTheMenuThroughAWinAndTheWheelToTheNextLevel) {
    openScene(0);
    EXPECT_TRUE(endsWith(focus().path, "/Play")) << focus().path;
    press(Key::Enter);
    ASSERT_TRUE(runUntil(60, [] { return MenuUI::Main->tutorUI->activeInHierarchy(); })) << "play pressed";
    EXPECT_EQ(focus().path, "") << "the fight has no focus: the keys steer the fighter";

    // Level 1 by keys: the tap that starts, the punch tutorial, the punches.
    int frame = 0;
    while (!(ClaimUI::Instance && ClaimUI::Instance->claimUI->activeInHierarchy()) && frame < 60 * 90)
        fightFrame(frame++);
    releaseAll();
    ASSERT_TRUE(ClaimUI::Instance->claimUI->activeInHierarchy()) << "level 1 not over after 90 s";
    ASSERT_TRUE(ClaimUI::Instance->isWin);
    EXPECT_TRUE(endsWith(focus().path, "/ClaimButton")) << focus().path;

    // The wheel: its claim stops it and plays the advertisement, whose break pays the bonus.
    frames(30);
    const int money = MenuUI::Main->Money();
    press(Key::Space);
    ASSERT_TRUE(ClaimUI::Instance->roulette->_stop) << "the claim stopped the wheel";
    const int bonus = ClaimUI::Instance->addMoney * ClaimUI::Instance->roulette->Multiple();
    ASSERT_GT(bonus, 0);
    ASSERT_TRUE(runUntil(30, [] { return AdsManager::showing() != AdsManager::Kind::None; }));
    EXPECT_TRUE(endsWith(focus().path, "/AdBreak/SafeArea/Close")) << "the break covers the reward screen";
    ASSERT_TRUE(runUntil(60 * 3, [] {
        return LevelManager::lvlCounter == 1 && MenuUI::Main &&
               LevelManager::Main->startUI->activeInHierarchy();
    }));
    EXPECT_EQ(MenuUI::Main->Money(), money + bonus);

    // The next level's menu opens on the skin unlock progress; Escape skips it, then play.
    ASSERT_TRUE(runUntil(60 * 4, [] { return MenuUI::Main->skipBut->activeInHierarchy(); }));
    EXPECT_TRUE(endsWith(focus().path, "/Unlock")) << focus().path;
    press(Key::Escape);
    ASSERT_TRUE(runUntil(10, [] { return MenuUI::Main->startButtonObj->activeInHierarchy(); }));
    EXPECT_TRUE(endsWith(focus().path, "/Play")) << focus().path;
    press(Key::Space);
    ASSERT_TRUE(runUntil(60, [] { return MenuUI::Main->tutorUI->activeInHierarchy(); }));
    press(Key::Space);
    frames(2);
    EXPECT_EQ(LevelManager::gameState, GameState::Game);
    EXPECT_EQ(LevelManager::Main->playedLevel, 1) << "level 2 is being fought";
    EXPECT_FALSE(MenuUI::Main->tutorUI->activeInHierarchy());
}

TEST_F(KeyboardPlayTest, AGamepadOpensAMetaScreenFromTheMenuAndClosesItWithB) {
    openScene(0);
    ASSERT_TRUE(padTo("/MetaTASKS")) << focus().path;
    pad(GamepadButton::A);
    meta::MetaScreens* screens = nullptr;
    engine::World::current().forEachObject([&](engine::GameObject& go) {
        if (auto* m = go.getComponent<meta::MetaScreens>()) screens = m;
    });
    ASSERT_TRUE(screens);
    EXPECT_EQ(screens->shown(), meta::MetaScreens::Screen::Tasks);
    EXPECT_NE(focus().path.find("/TasksScreen/"), std::string::npos) << focus().path;
    // The menu under the screen is out of reach: the d-pad stays among the screen's buttons.
    for (GamepadButton b : {GamepadButton::DpadUp, GamepadButton::DpadRight, GamepadButton::DpadDown})
        pad(b);
    EXPECT_NE(focus().path.find("/TasksScreen/"), std::string::npos) << focus().path;
    pad(GamepadButton::B);
    EXPECT_EQ(screens->shown(), meta::MetaScreens::Screen::None);
    EXPECT_TRUE(endsWith(focus().path, "/MetaTASKS")) << "back on the button that opened it";
}

TEST_F(KeyboardPlayTest, RateUsRewardAndAdvertisementOpenOnTheirMainActionAndEscapeTakesTheWayOut) {
    startFight(2); // winning the third level asks for a rating
    dropEveryEnemy();
    ASSERT_TRUE(runUntil(240, [] { return LevelManager::Main->rateUs->activeInHierarchy(); }));
    EXPECT_TRUE(endsWith(focus().path, "/RateUs/SafeArea/Rate")) << focus().path;
    press(Key::Escape); // later
    EXPECT_FALSE(LevelManager::Main->rateUs->activeInHierarchy());
    EXPECT_EQ(engine::Prefs::getInt("RateUs", 0), -1) << "postponed";
    ASSERT_TRUE(ClaimUI::Instance->claimUI->activeInHierarchy());
    EXPECT_TRUE(endsWith(focus().path, "/ClaimButton")) << focus().path;
    press(Key::Escape); // "No, thanks" is not there yet
    EXPECT_TRUE(ClaimUI::Instance->claimUI->activeInHierarchy());
    ASSERT_TRUE(runUntil(120, [] { return ClaimUI::Instance->noThanksBut->activeInHierarchy(); }));
    EXPECT_TRUE(endsWith(focus().path, "/ClaimButton")) << "the focus stays where the player left it";
    hold(Key::Escape, true);
    frames(1);
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::Interstitial) << "a skip past level 3 shows one";
    hold(Key::Escape, false);
    // The skip reloads the scene; the break covers the fresh menu.
    EXPECT_TRUE(runUntil(10, [] { return endsWith(focus().path, "/AdBreak/SafeArea/Close"); }))
        << focus().path;
    press(Key::Escape);
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::None) << "closed by its X";
    ASSERT_TRUE(
        runUntil(120, [] { return MenuUI::Main && LevelManager::Main->startUI->activeInHierarchy(); }));
    EXPECT_EQ(LevelManager::lvlCounter, 3);
}

TEST_F(KeyboardPlayTest, TheSkillPopUpTheReviveOfferAndTheFailedScreenTakeTheirKeys) {
    engine::Prefs::setFloat("Skin1", 1.f); // wearing an unlocked skin whose skill is still locked
    engine::Prefs::setInt("SkinId", 1);
    openScene(0);
    press(Key::Space); // PLAY
    ASSERT_TRUE(runUntil(60, [] { return MenuUI::Main->tutorUI->activeInHierarchy(); }));
    press(Key::Space); // the tap that starts, and switches the skill button on
    // The skill key on a locked skill asks for the advertisement; its reward opens the pop-up.
    ASSERT_FALSE(SkillController::CheckSkill(1));
    ASSERT_TRUE(runUntil(60 * 20, [] { return SkillUI::Instance->block->activeInHierarchy(); }));
    press(Key::K);
    ASSERT_TRUE(runUntil(60 * 3, [] { return SkillUI::Instance->blockWin->activeInHierarchy(); }));
    // The advertisement's panel goes at its next update, and the focus with it.
    EXPECT_TRUE(runUntil(2, [] { return endsWith(focus().path, "/SkillUnlocked/SafeArea/Close"); }))
        << focus().path;

    EXPECT_TRUE(engine::Time::paused()) << "the fight waits under the pop-up";
    press(Key::Enter);
    EXPECT_FALSE(SkillUI::Instance->blockWin->activeInHierarchy());
    EXPECT_TRUE(SkillController::CheckSkill(1));
    EXPECT_EQ(log.count("skill started: KillerSkill"), 1) << "USE IT starts the skill, once";

    // Fallen: the revive offer, its button pressed by the gamepad, pays and brings the player back.
    dropOff(player());
    ASSERT_TRUE(runUntil(120, [] { return LevelManager::Main->receiveWindow->activeInHierarchy(); }));
    EXPECT_TRUE(endsWith(focus().path, "/ReviveButton")) << focus().path;
    pad(GamepadButton::A);
    ASSERT_TRUE(runUntil(60 * 5, [] { return LevelManager::isRestarted.value(); })) << "revived";

    // Fallen again, with the revive spent: the failed screen; Escape takes "No, thanks" once it
    // shows, and the level starts over from the menu.
    realSeconds(1.2f);
    dropOff(player());
    ASSERT_TRUE(runUntil(240, [] { return ClaimUI::Instance->loseUI->activeInHierarchy(); }));
    EXPECT_FALSE(ClaimUI::Instance->isWin);
    ASSERT_TRUE(runUntil(120, [] { return ClaimUI::Instance->noThanksBut->activeInHierarchy(); }));
    press(Key::Escape);
    ASSERT_TRUE(
        runUntil(120, [] { return MenuUI::Main && LevelManager::Main->startUI->activeInHierarchy(); }));
    EXPECT_EQ(LevelManager::lvlCounter, 0) << "the same level again";
    EXPECT_TRUE(endsWith(focus().path, "/Play")) << focus().path;
}

// Every button the navigator offers on a screen can be reached from the screen's starting focus
// by the four directions (the real layout, the navigator's own choice of neighbour).
TEST_F(KeyboardPlayTest, EveryButtonOfTheMenuAndTheMetaScreensIsReachableByTheDirections) {
    openScene(0);
    EXPECT_EQ(unreachable(), "") << "menu";
    for (const char* open : {"/MetaTASKS", "/MetaROAD", "/MetaBOXES", "/MetaSTATS"}) {
        ASSERT_TRUE(padTo(open)) << open << " " << focus().path;
        pad(GamepadButton::A);
        EXPECT_EQ(unreachable(), "") << open;
        EXPECT_NE(focus().path.find("Screen/"), std::string::npos) << open << " " << focus().path;
        press(Key::Escape);
    }
}

// The phone turned on its side while the keys steer the menu, and back: the focus stays on its
// button, where that button now is, the arrows reach the same buttons in each shape, and Enter
// still starts the level from PLAY.
TEST_F(KeyboardPlayTest, TheArrowsReachTheSameButtonsAfterTheScreenTurns) {
    engine::applyDeviceEvent(DeviceEvent::resize(1170, 2532, 460.f, 3.f, {141, 0, 102, 0}));
    openScene(0);
    press(Key::Down); // the first key shows the focus on PLAY
    ASSERT_TRUE(padTo("/Sound", true)) << focus().path;
    const std::set<std::string> upright = reachable();
    EXPECT_GE(upright.size(), 12u);
    EXPECT_EQ(unreachable(), "");
    for (const auto& [w, h, insets] :
         {std::tuple{2532, 1170, engine::ScreenInsets{0, 141, 63, 141}}, {1170, 2532, {141, 0, 102, 0}}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Focus before = focus();
        engine::applyDeviceEvent(DeviceEvent::resize(w, h, 460.f, 3.f, insets));
        frames(2);
        const Focus after = focus();
        EXPECT_EQ(after.path, before.path) << "the focus stays on its button";
        EXPECT_NE(after.rect.x, before.rect.x) << "and the frame goes where the button went";
        EXPECT_EQ(reachable(), upright);
        EXPECT_EQ(unreachable(), "");
        ASSERT_TRUE(padTo("/Privacy", true)) << focus().path;
        ASSERT_TRUE(padTo("/Sound", true)) << focus().path;
    }
    ASSERT_TRUE(padTo("/Play", true)) << focus().path;
    press(Key::Enter);
    frames(2);
    EXPECT_NE(LevelManager::gameState, GameState::Menu);
}

TEST_F(KeyboardPlayTest, AGamepadStartsABoxSpeedsItUpAndOpensIt) {
    openScene(0);
    meta::MetaProgression* host = nullptr;
    engine::World::current().forEachObject([&](engine::GameObject& go) {
        if (auto* h = go.getComponent<meta::MetaProgression>()) host = h;
    });
    ASSERT_TRUE(host && host->boxes);
    host->credit(std::make_shared<Vornkit::Item>("LootBox", "iron_crate", 1, 0), "test"); // a box won
    const auto& slot = [host]() -> const Vornkit::FLootBox& { return *host->boxes->PlayerBoxes->Slots[1]; };
    ASSERT_EQ(slot().UID, "iron_crate");
    ASSERT_TRUE(padTo("/MetaBOXES")) << focus().path;
    pad(GamepadButton::A);
    ASSERT_TRUE(padTo("/Slot1/Action")) << focus().path;
    pad(GamepadButton::A); // the new box seen
    pad(GamepadButton::A); // its timer started
    ASSERT_EQ(slot().State, Vornkit::FLootBox::EState::OPENING);
    EXPECT_TRUE(endsWith(focus().path, "/Slot1/SpeedUp"))
        << "the speed-up takes the action's place" << focus().path;
    pad(GamepadButton::A);
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::Rewarded);
    ASSERT_TRUE(runUntil(60 * 3, [] { return AdsManager::showing() == AdsManager::Kind::None; }));
    frames(2);
    EXPECT_EQ(slot().State, Vornkit::FLootBox::EState::READY_TO_OPEN);
    EXPECT_TRUE(endsWith(focus().path, "/Slot1/Action")) << focus().path;
    pad(GamepadButton::A);
    EXPECT_TRUE(Vornkit::IsEmpty(host->boxes->PlayerBoxes->Slots[1])) << "opened";
    pad(GamepadButton::B);
    EXPECT_TRUE(endsWith(focus().path, "/MetaBOXES")) << focus().path;
}

TEST_F(KeyboardPlayTest, TheFocusFrameGoesRoundTheUnlockButtonsAdBadge) {
    openScene(0);
    MenuUI::Main->Right(); // a skin still locked: UNLOCK with its AD badge on the corner
    frames(2);
    ASSERT_TRUE(endsWith(focus().path, "/Unlock")) << focus().path;
    const engine::Button* unlock = engine::UiFocus::focused();
    const auto* badge = unlock->transform().find("AdsBadge");
    ASSERT_TRUE(badge);
    const engine::ScreenRect b = badge->gameObject().getComponent<engine::RectTransform>()->screenRect();
    const engine::ScreenRect own = unlock->getComponent<engine::RectTransform>()->screenRect();
    ASSERT_GT(b.y + b.height, own.y + own.height) << "the badge stands out of the button";
    const auto frame = engine::UiRenderer::focusFrameRect(*unlock);
    ASSERT_TRUE(frame);
    constexpr float kRounding = 0.01f;
    EXPECT_LE(frame->x, b.x + kRounding);
    EXPECT_LE(frame->y, b.y + kRounding);
    EXPECT_GE(frame->x + frame->width + kRounding, b.x + b.width);
    EXPECT_GE(frame->y + frame->height + kRounding, b.y + b.height);
}

TEST_F(KeyboardPlayTest, TheDebugLevelSelectorTakesTheDirectionsThePressAndEscape) {
    struct Flag { // the command line's switch, for this case only
        Flag() { engine::AppOptions::current().flags.insert("--level-selector"); }
        ~Flag() { engine::AppOptions::current().flags.erase("--level-selector"); }
    } flag;
    auto entry = [] { // the level of the focused entry (-1: no level entry)
        const engine::Button* b = engine::UiFocus::focused();
        const ButtonSel* e = b ? b->getComponent<ButtonSel>() : nullptr;
        return e && !e->_useMoney ? e->_level : -1;
    };
    openScene(3);
    ASSERT_TRUE(LevelManager::Main->selector->activeSelf());
    EXPECT_EQ(entry(), 3) << "the level that would be played anyway";
    EXPECT_EQ(unreachable(), "");
    press(Key::Escape);
    EXPECT_FALSE(LevelManager::Main->selector->activeSelf());
    EXPECT_EQ(LevelManager::lvlCounter, 3);
    EXPECT_TRUE(endsWith(focus().path, "/Play")) << focus().path;

    openScene(0);
    ASSERT_EQ(entry(), 0);
    pad(GamepadButton::DpadRight);
    pad(GamepadButton::DpadRight);
    EXPECT_EQ(entry(), 2);
    pad(GamepadButton::DpadDown); // a row of six further on
    EXPECT_EQ(entry(), 8);
    pad(GamepadButton::A);
    EXPECT_FALSE(LevelManager::Main->selector->activeSelf());
    EXPECT_EQ(LevelManager::lvlCounter, 8);
    EXPECT_TRUE(endsWith(focus().path, "/Play")) << focus().path;
}

} // namespace
