/*
 * Gives menu tests a hand-wired menu, so that they can drive its operations without the real
 * screen builder. SetUp resets the shared statics, a test may then store its own starting values,
 * and makeMenu creates the component and runs the frame in which it reads them. remakeMenu repeats
 * that step to show what survives in the store. Starting values therefore have to be stored before
 * the menu is made.
 */
#pragma once
// A menu component with every label, badge and panel it drives, on a fresh profile with four
// skins and a clean set of the statics that outlive a scene.
#include "adapters/AdsManager.h"
#include "game/flow/LevelManager.h"
#include "game/menu/MenuUI.h"
#include "game/menu/SkinLibrary.h"
#include "game/state/GameSound.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/services/Haptics.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>

namespace menutest {

class MenuFixture : public tftest::EngineTest {
  protected:
    // Sizes both the skin library and the per-skin lists in makeMenu, which have to agree because
    // they share the skin id as index. Valid ids are 0 to 3.
    static constexpr int kSkins = 4;

    void SetUp() override {
        EngineTest::SetUp();
        std::vector<SkinPtr> skins;
        for (int i = 0; i < kSkins; ++i)
            skins.push_back(std::make_shared<Skin>());
        SkinLibrary::set(std::move(skins));
        LevelManager::showProgress = false;
        // A count left over from another test would change the punch offer: 1 gives 5 rounds where
        // a fresh start gives 3.
        LevelManager::punchIgnoreCount = 0;
        LevelManager::powerUpRestart = false;
        LevelManager::gameState = GameState::Menu;
        MenuUI::showSkinProg = 0;
        AdsManager::reset();
        AdsManager::setRewardedLoaded(true);
        // The short break lets a test see an advertisement through to its reward within 60 frames.
        AdsManager::setBreakSeconds(0.5, 0.5);
        // No sound has the id -1, so a later match proves that a sound was requested during this
        // test.
        GameSound::lastId = -1;
        engine::AudioListener::setVolume(1.f);
        engine::Haptics::setEnabled(true);
        engine::Input::clear();
        engine::Input::installFrameHook();
    }

    void TearDown() override {
        // A test may end with an advertisement showing or with time paused. Both are global and
        // would carry over into the next test.
        AdsManager::reset();
        engine::Time::setTimeScale(1.f);
        EngineTest::TearDown();
    }

    engine::GameObject& panel(const std::string& name, bool shown = true) {
        engine::GameObject& go = engine::GameObject::create(name);
        go.setActive(shown);
        return go;
    }
    engine::Text& text(const std::string& name) { return panel(name).addComponent<engine::Text>(); }

    // A menu as the builder wires it; `run` plays its first frame.
    MenuUI& makeMenu(bool run = true) {
        world().beginAwakeBatch();
        engine::GameObject& go = engine::GameObject::create("MenuUI");
        MenuUI& m = go.addComponent<MenuUI>();
        m.TextMoney = &text("TextMoney");
        m.powerLevelText = &text("powerLevelText");
        m.defLvlText = &text("defLvlText");
        m.textMoneyPower = &text("textMoneyPower");
        m.textMoneyDefence = &text("textMoneyDefence");
        m.powerAdsText = &text("powerAdsText");
        m.defAdsText = &text("defAdsText");
        m.punchCount = &text("punchCount");
        m.hintText = &text("hintText");
        m.powerAdsBut = &panel("powerAdsBut");
        m.defAdsBut = &panel("defAdsBut");
        m.punchAddBut = &panel("punchAddBut");
        m.powerBut = &panel("powerBut").addComponent<engine::Button>();
        m.unlockBut = &panel("unlockBut").addComponent<engine::Button>();
        m.vibroCross = &panel("vibroCross");
        m.soundCross = &panel("soundCross");
        for (int i = 0; i < kSkins; ++i) {
            m.skillsObj.push_back(&panel("skill" + std::to_string(i)));
            m.skillTexts.push_back("hint " + std::to_string(i));
        }
        m.skillObj = &panel("skillObj");
        // Panels created hidden are ones the menu has to open itself, so finding one shown proves
        // that the menu did it.
        m.unlockSkillObj = &panel("unlockSkillObj", false);
        m.closeAddBut = &panel("closeAddBut", false);
        m.bossLevel = &panel("bossLevel", false);
        m.powerUpObj = &panel("powerUpObj");
        m.defenceUpObj = &panel("defenceUpObj");
        m.punchButton = &panel("punchButton");
        m.startButtonObj = &panel("startButtonObj");
        m.progressBar = &panel("progressBar");
        m.progressFill = &panel("progressFill").addComponent<engine::Image>();
        m.upgradeButtonObj = &panel("upgradeButtonObj");
        m.leftBut = &panel("leftBut");
        m.rightBut = &panel("rightBut");
        m.skipBut = &panel("skipBut");
        m.lockedButton = &panel("lockedButton");
        m.tutorUI = &panel("tutorUI", false);
        m.tutPunch = &panel("tutPunch", false);
        world().endAwakeBatch();
        // Passing false leaves a test room to change the wiring before the menu's first frame.
        if (run) frames(1);
        return m;
    }

    // The menu of the next scene: the old one is destroyed and a new one reads the store.
    MenuUI& remakeMenu(MenuUI& old) {
        // The frame lets the old menu go before the new one is created. `old` must not be used
        // afterwards, so callers hold a pointer and assign the result to it.
        engine::destroy(&old.gameObject());
        frames(1);
        return makeMenu();
    }

    // An unset reference counts as hidden. Only the object's own flag is read, so a panel under a
    // hidden parent can still count as shown.
    static bool shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    static std::string textOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }

    // A press of the primary pointer lasting one frame.
    void tap() {
        engine::Input::feedPointerButton(0, true);
        // The press and the release each get a frame of their own, otherwise the button would be
        // up again before a frame could see it down.
        frames(1);
        engine::Input::feedPointerButton(0, false);
        frames(1);
    }
};

} // namespace menutest
