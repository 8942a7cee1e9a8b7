#pragma once
// The game scene as `./play` builds it (scenes::buildSampleScene through the scene registry),
// headless, on a fresh in-memory profile with the statics that outlive a scene cleared. Nothing
// here wires what the builder should have wired.
#include "adapters/AdsManager.h"
#include "game/combat/FighterController.h"
#include "game/combat/Redirector.h"
#include "game/combat/slowmoController.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/menu/MenuUI.h"
#include "game/menu/SkinLibrary.h"
#include "game/scenes/GameScenes.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "tests/support/EngineTest.h"

namespace gametest {

class GameSceneTest : public tftest::EngineTest {
  public:
    // Every component of type T in the world.
    template <class T> static int count() {
        int n = 0;
        engine::World::current().forEachObject(
            [&](engine::GameObject& go) { n += static_cast<int>(go.getComponents<T>().size()); });
        return n;
    }

  protected:
    void SetUp() override {
        EngineTest::SetUp();
        clearStatics();
        AdsManager::reset();
        AdsManager::setRewardedLoaded(true);
        AdsManager::setBreakSeconds(0.5, 0.5);
        engine::Input::clear();
        engine::Input::installFrameHook();
        scenes::registerGameScenes();
        ASSERT_TRUE(GameContent::ensureLoaded());
        ASSERT_TRUE(SkinLibrary::load(SkinLibrary::defaultFile())); // other tests set their own skins
    }
    void TearDown() override {
        engine::Input::clear();
        AdsManager::reset();
        engine::Time::setTimeScale(1.f);
        EngineTest::TearDown();
        clearStatics();
    }
    // What a fresh launch starts from: the statics that outlive a scene but not the process.
    static void clearStatics() {
        LevelManager::lvlCounter = 0;
        LevelManager::gameState = GameState::Menu;
        LevelManager::showProgress = false;
        LevelManager::punchIgnoreCount = 0;
        LevelManager::isRestarted = LevelManager::powerUpRestart = false;
        FighterController::haveTarget = FighterController::reviveUsed = false;
        FighterController::force = 0;
        MenuUI::showSkinProg = 0;
        slowmoController::isDisable = false;
    }
    // Loads the game scene at level `level` (0-based) and lets its first frames run.
    void openScene(int level) {
        engine::Prefs::setInt("LevelId", level);
        world().loadSceneNow(scenes::kGameScene);
        frames(3);
    }
    // Runs frames until `done` holds or `maxFrames` have run; true when it held.
    template <class Done> bool runUntil(int maxFrames, Done done) {
        for (int f = 0; f < maxFrames; ++f) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // Runs frames until `seconds` of real time have passed.
    void realSeconds(float seconds) {
        double until = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < until)
            frames(1);
    }
    // Loads the game scene at `level` and presses play, as the menu's play flow does.
    void startFight(int level) {
        openScene(level);
        LevelManager::Main->StartButton();
        LevelManager::gameState = GameState::Game;
        frames(2);
    }
    // Throws a whole character (every bone and its body) far below the arena.
    static void dropOff(Redirector& r) {
        for (engine::Rigidbody* rb : r.gameObject().getComponentsInChildren<engine::Rigidbody>(true)) {
            rb->setPosition(rb->position() + engine::Vec3(0, -8, 0));
            rb->setVelocity({0, -5, 0});
        }
    }
    // Every opponent of the current level off the arena: the level is won (a team level counts
    // its fallen once its enemies are awake, so they are woken first).
    void dropEveryEnemy() {
        LevelManager::Main->InitEnemies();
        for (const auto& e : level().enemies)
            if (e && e->gameObject().activeSelf())
                if (auto* r = e->gameObject().getComponent<Redirector>()) dropOff(*r);
    }
    // The active button named `name` in the scene, or nullptr.
    static engine::Button* button(const std::string& name) {
        engine::Button* found = nullptr;
        engine::World::current().forEachObject([&](engine::GameObject& go) {
            if (go.name() == name && go.activeInHierarchy())
                if (auto* b = go.getComponent<engine::Button>()) found = b;
        });
        return found;
    }
    Level& level() { return *LevelManager::Main->CurrentLevel(); }
    Redirector& player() { return *FighterController::Main->redirector; }
};

} // namespace gametest
