/*
 * Puts the shipped game scene under a test's control by calling the game's own entry points
 * instead of building anything here. Order matters: enterGameScene registers the scene that
 * loadGameScene then loads, and the play, level and fighter helpers need that load behind them,
 * because they reach everything through the Main instances of LevelManager and FighterController.
 */
#include "tests/support/game/GameScene.h"

#include "game/combat/FighterController.h"
#include "game/flow/GameContent.h"
#include "game/flow/LevelManager.h"
#include "game/menu/SkinLibrary.h"
#include "game/scenes/GameScenes.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"

namespace tftest {

bool enterGameScene() {
    engine::Input::installFrameHook();
    scenes::registerGameScenes();
    return GameContent::ensureLoaded() && SkinLibrary::load(SkinLibrary::defaultFile());
}

void loadGameScene(int level, int settle) {
    // The level travels through the stored preference, not as an argument, so it has to be written
    // before the scene loads.
    engine::Prefs::setInt("LevelId", level);
    engine::World::current().loadSceneNow(scenes::kGameScene);
    engine::World::current().runFrames(settle);
}

void pressPlay() {
    LevelManager::Main->StartButton();
    LevelManager::gameState = GameState::Game;
}

Level& currentLevel() {
    return *LevelManager::Main->CurrentLevel();
}

Redirector& playerFighter() {
    return *FighterController::Main->redirector;
}

Redirector& enemyFighter(int i) {
    // `i` counts from 0 and must name an existing enemy that carries a Redirector; dropEveryEnemy
    // skips entries that don't.
    return *currentLevel().enemies[static_cast<std::size_t>(i)]->gameObject().getComponent<Redirector>();
}

void dropOff(Redirector& r) {
    for (engine::Rigidbody* rb : r.gameObject().getComponentsInChildren<engine::Rigidbody>(true)) {
        // Every body moves by the same offset, so the bones keep their relative places: one at
        // height 1 lands at -7, already falling.
        rb->setPosition(rb->position() + engine::Vec3(0, -8, 0));
        rb->setVelocity({0, -5, 0});
    }
}

void dropEveryEnemy() {
    LevelManager::Main->InitEnemies();
    for (const auto& e : currentLevel().enemies)
        if (e && e->gameObject().activeSelf())
            if (auto* r = e->gameObject().getComponent<Redirector>()) dropOff(*r);
}

engine::Button* findButton(const std::string& name) {
    engine::Button* found = nullptr;
    engine::World::current().forEachObject([&](engine::GameObject& go) {
        if (go.name() == name && go.activeInHierarchy())
            if (auto* b = go.getComponent<engine::Button>()) found = b;
    });
    return found;
}

} // namespace tftest
