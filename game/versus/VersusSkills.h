#pragma once
// A versus seat's skill: the skill of its fighter's skin, charged by the hits that fighter itself
// lands (content/skills.json's "versusHits" for each skill) and used with the seat's skill button
// once charged, by a player or a bot alike. It works for its own fighter and acts on the other
// fighters of the round (with teams on, on the other team), never on its user's side. While the
// skill runs nothing charges; the charge starts again from empty when it has ended.
#include "game/combat/Redirector.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillUser.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/Ref.h"

#include <string>

class NewSkinChanger;
class Skill;
namespace engine {
class AudioSource;
}

class VersusSkills : public SkillUser {
  public:
    enum class State { Charging, Ready, Running };

    // --- set by the scene builder ---
    int seat = 0;
    engine::Ref<Redirector> fighter;
    engine::Ref<Skill> skill;               // nullptr: the skin has none here
    std::string skillName;                  // for the log
    int hitsToCharge = 5;                   // landed hits that charge it
    engine::Ref<NewSkinChanger> look;       // the fighter's skin, for the skill's outline
    engine::Ref<engine::AudioSource> sound; // played when the skill starts

    State state() const { return state_; }
    bool ready() const { return state_ == State::Ready; }
    // How full the charge is, 0 to 1 (1 while ready or running).
    float charge() const;
    // The hits counted towards the charge so far.
    int hits() const { return hits_; }
    // The seat's skill of this fighter's root, or nullptr.
    static VersusSkills* of(const Redirector* fighter);
    // The opponent still in the round nearest to `from` (an ally the skill called in), or nullptr.
    Redirector* nearestOpponent(const Redirector& from) const;

    void update() override;

    // --- SkillUser ---
    Redirector* user() const override { return fighter.get(); }
    std::vector<engine::Ref<engine::Transform>> opponents() const override;
    bool onUsersSide(const Redirector& other) const override;
    void markUser(int stencil, float width) override;

  private:
    void countHits();
    void keepAllyOnTarget();
    void use();
    void reported(bool running, float duration);
    void recharge();
    engine::Task<> rechargeAfter(float seconds);
    int seatOf(const Redirector* r) const;

    State state_ = State::Charging;
    int hits_ = 0;
    int seenHits_ = 0;
};
