#pragma once
// Whom a skill works for and whom it acts on. In the campaign that is the player against the
// level's enemies, with the scene's skill controller holding the flags; in versus a fighter's own
// skill works for that fighter, sets its own flags and acts on the other fighters of the round (on
// the other team with teams on), never on its user or the user's side.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

class FighterController;
class Redirector;
struct FightModifiers;
namespace engine {
class Transform;
}

// A versus fighter as the user of its skill (the versus seat's skill state implements it).
class SkillUser : public engine::Component {
  public:
    // The fighter using the skill.
    virtual Redirector* user() const = 0;
    // The roots of the fighters the skill acts on: the opponents still in the round.
    virtual std::vector<engine::Ref<engine::Transform>> opponents() const = 0;
    // The user, a team mate, or an ally one of them called in: spared by the user's skill.
    virtual bool onUsersSide(const Redirector& fighter) const = 0;
    // Marks the user's outline (stencil and width), as the campaign marks the player's.
    virtual void markUser(int stencil, float width) = 0;
};

// What a running skill works with, kept by value in its routines (which may outlive the scene):
// the campaign's player, enemies and skill controller, or a versus user.
class SkillActor {
  public:
    SkillActor() = default; // the campaign's player
    explicit SkillActor(SkillUser& user) : user_(&user), versus_(true) {}

    bool versus() const { return versus_; }
    // The user's fighter (nullptr once it is gone with its scene).
    FighterController* fighter() const;
    Redirector* redirector() const;
    // The flags the skill sets: the live skill controller's in the campaign, the user's own in
    // versus; nullptr when there are none (the scene is gone).
    FightModifiers* flags() const;
    // The roots of the characters the skill acts on: the level's enemies, or the user's opponents.
    std::vector<engine::Ref<engine::Transform>> targets() const;
    // A versus character the skill leaves alone (the user's side); the campaign spares nobody here.
    bool spares(const Redirector* fighter) const;
    // Marks the user's outline.
    void mark(int stencil, float width) const;

  private:
    engine::Ref<SkillUser> user_;
    bool versus_ = false;
};
