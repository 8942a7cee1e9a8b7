#pragma once
// The root of every character, the player included. Levels, teams, targets and skills reach a
// character through it. Below it: child 0 holds the look-at point (its child 3), child 1 is the
// body (animator, controller, hit controller), whose child 0 holds the ragdoll and the hip.
#include "game/combat/FightModifiers.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <functional>
#include <optional>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/render/StickFigureRenderer.h"
class FighterController;
class EnemyController;
class HitControllerUnit;

class Redirector : public engine::Component {
  public:
    engine::Ref<engine::Transform> head; // child 3 of child 0
    engine::Ref<engine::Transform> body; // child 1
    std::int32_t idCommand = 0;
    engine::Ref<FighterController> fighterController; // the player's root only
    engine::Ref<EnemyController> enemyController;     // every other character
    engine::Ref<HitControllerUnit> hitController;
    bool IsNarutoSkill = false;
    // An ally called in by a versus fighter's skill: the fighter it fights for. The two never hurt
    // each other. Empty for the campaign's ally, which stands by the player.
    engine::Ref<Redirector> allyOf;
    // A versus fighter's own skill flags, set by its own skill; the campaign's characters have none
    // and fight with the fight's record.
    std::optional<FightModifiers> ownFlags;
    // The skill flags this character fights with.
    FightModifiers& skillFlags() { return ownFlags ? *ownFlags : FightModifiers::current(); }
    // Outline colour by team number (index 0 is unused: the player's own team has none).
    std::vector<engine::Color> outlineMaterials;
    engine::Ref<engine::StickFigureRenderer> mesh;
    int outlineLayer = 0; // the outline added by Outline(), 0 for none

    // Dresses a team mate like the player; the skin switcher installs itself here.
    static inline engine::PerEngine<std::function<void(Redirector&)>> skinChanger;

    void start() override;
    // Adds the team's outline to the mesh.
    void Outline(int layer);
    // The character wears the player's current skin, with stencil 8.
    void ChangeSkin();

    // child 1, found at once (also before start).
    engine::Transform* bodyTransform() const;
    // child 0 of child 0 of the body: the hip bone the fall checks read.
    engine::Transform* hip() const;
    // The look-at point (child 3 of child 0), found at once.
    engine::Transform* headPoint() const;
    // Some body of this character was found with a non-finite state by the simulation.
    bool hasNonFiniteState() const;
    // Logs that this character leaves the fight because its simulation broke down (once).
    void reportNonFinite();

  private:
    void collectBodies() const;
    mutable std::vector<engine::Ref<engine::Rigidbody>> bodies_;
    mutable bool bodiesCollected_ = false;
    bool reported_ = false;
};
