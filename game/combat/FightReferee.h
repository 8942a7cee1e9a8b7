#pragma once
// What the fighters ask of the fight they are in, without knowing how levels run: whether the
// player has fallen, what a fall off the arena means, whom an enemy attacks. The level flow's
// manager is the referee of the game scene; without one (a bare arena) nobody is judged.
#include "game/state/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>

namespace engine {
class Collider;
} // namespace engine
class Redirector;

class FightReferee {
  public:
    virtual ~FightReferee() = default;

    // The scene's referee, or nullptr.
    static FightReferee* current() { return owner_ ? current_.value() : nullptr; }

    // --- set by the scene builder ---
    engine::Ref<engine::Collider> midBody, largeBody; // the two arena platforms' bodies
    int floorMask = 0;                                // layers a fighter can stand on

    // --- run-time state ---
    bool isLost = false; // the player has fallen off in this attempt

    int FloorMask() const { return floorMask; }
    // The player fell off (or into water): the attempt is lost unless revived.
    virtual void KillPlayer() = 0;

    // --- the level being played; each does nothing (or answers none) without one ---
    virtual bool HasLevel() const = 0;
    virtual LevelType CurrentLevelType() const = 0;
    virtual std::int32_t PlayerCommandId() const = 0;
    // An enemy fell off: removed, paid for, and the level won when no opponent is left.
    virtual void KillEnemy(Redirector* red) = 0;
    // Whom `red` attacks under the level's rules.
    virtual Redirector* GetTarget(Redirector* red) = 0;
    // Gives every team its targets (levels with teams).
    virtual void InitEnemies() = 0;

  protected:
    // The referee `self` (a component) judges the scene's fight from now on.
    static void becomeCurrent(FightReferee* referee, engine::Component* self);
    static void resign(FightReferee* referee);

  private:
    static inline engine::PerEngine<FightReferee*> current_{nullptr};
    static inline engine::PerEngine<engine::Ref<engine::Component>> owner_;
};

inline void FightReferee::becomeCurrent(FightReferee* referee, engine::Component* self) {
    current_ = referee;
    owner_ = self;
}

inline void FightReferee::resign(FightReferee* referee) {
    if (current_ != referee) return;
    current_ = nullptr;
    owner_.reset();
}
