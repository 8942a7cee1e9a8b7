#pragma once
// The game scene as `./play` builds it, for tests: the game's own scene builder through the scene
// registry, headless, on the fixture's in-memory profile. Each case runs on an engine of its own,
// so it starts as a fresh launch does (the game's single instances and session values are the
// engine's); nothing the builder wires is wired here, and nothing is reset by name.
#include "game/combat/Redirector.h"
#include "game/flow/Level.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
class Button;
}

namespace tftest {

// Readies the current engine for the game scene: the input's frame hook installed, the game's
// scenes registered and its shipped content and skins loaded. False (with the reason logged) when
// the content could not be read.
bool enterGameScene();
// Loads the game scene at `level` (0-based) as a launch on that level would and runs `settle` frames.
void loadGameScene(int level, int settle);
// Presses play as the menu's play button does.
void pressPlay();

Level& currentLevel();
Redirector& playerFighter();
Redirector& enemyFighter(int i);
// Throws a whole character (every bone and its body) far below the arena.
void dropOff(Redirector& r);
// Every opponent of the current level off the arena: the level is won (a team level counts its
// fallen once its enemies are awake, so they are woken first).
void dropEveryEnemy();
// The active button named `name` in the scene, or nullptr.
engine::Button* findButton(const std::string& name);

// A fixture on the game scene, over EngineTest or a fixture derived from it (a real window).
template <class Base = EngineTest> class GameSceneFixture : public Base {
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
        Base::SetUp();
        if (this->IsSkipped()) return;
        ASSERT_TRUE(enterGameScene());
    }
    // Loads the game scene at `level` (0-based) and lets its first frames run.
    void openScene(int level, int settle = 3) { loadGameScene(level, settle); }
    // Loads the game scene at `level`, presses play and lets the fight begin.
    void startFight(int level, int settle = 3) {
        openScene(level, settle);
        pressPlay();
        this->frames(2);
    }
    // Runs frames until `done` holds or `maxFrames` have run; true when it held.
    template <class Done> bool runUntil(int maxFrames, Done done) {
        for (int f = 0; f < maxFrames; ++f) {
            if (done()) return true;
            this->frames(1);
        }
        return done();
    }
    // Runs frames until `seconds` of real time have passed.
    void realSeconds(float seconds) {
        double until = engine::Time::unscaledTime() + double(seconds);
        while (engine::Time::unscaledTime() < until)
            this->frames(1);
    }
    static void dropOff(Redirector& r) { tftest::dropOff(r); }
    static void dropEveryEnemy() { tftest::dropEveryEnemy(); }
    static engine::Button* button(const std::string& name) { return findButton(name); }
    Level& level() { return currentLevel(); }
    Redirector& player() { return playerFighter(); }
    Redirector& enemy(int i) { return enemyFighter(i); }
};

} // namespace tftest
