#pragma once
// The real game scene for the meta-progression tests: a pinned calendar day, advertisements
// ready at once, and the level played to its end by knocking its one enemy off the arena.
#include "adapters/AdsManager.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/meta/MetaProgression.h"
#include "game/state/FightReport.h"
#include "platform/core/CalendarClock.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "tests/support/game/GameScene.h"

#include <chrono>

namespace metatest {

// 10:00 UTC on a fixed day, so "fourteen hours later" is the next UTC day.
inline const engine::CalendarClock::TimePoint kMorning =
    std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{10};

inline bool prepareGameScene() {
    engine::CalendarClock::pin(kMorning);
    AdsManager::setReadyDelay(0);
    return tftest::enterGameScene();
}

inline void leaveGameScene() {
    engine::CalendarClock::unpin();
}

inline bool loadGame(int level) {
    tftest::loadGameScene(level, 2);
    return meta::MetaProgression::Main.get() != nullptr;
}

// Starts the loaded level, knocks its only enemy off the arena and waits until the level ends.
inline bool winByKnockingOff() {
    engine::World& world = engine::World::current();
    tftest::pressPlay();
    world.runFrames(2);
    Level& level = tftest::currentLevel();
    if (level.enemies.size() != 1) return false;
    Redirector& e = *level.enemies[0]->gameObject().getComponent<Redirector>();
    e.hitController->Die();
    for (engine::Rigidbody* rb : e.gameObject().getComponentsInChildren<engine::Rigidbody>())
        rb->setVelocity({0, 3, 9});
    bool ended = false;
    engine::EventHandle h = FightReport::levelEnded.subscribe([&](bool, bool) { ended = true; });
    for (int f = 0; f < 1500 && !ended; ++f)
        world.runFrames(1);
    FightReport::levelEnded.unsubscribe(h);
    return ended;
}

} // namespace metatest
