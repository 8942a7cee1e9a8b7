#pragma once
// The player's special skills: one per skin, and the flags through which a running skill changes
// the combat (views onto the fight's modifiers record). One per game scene (static Instance); the
// flags start cleared.
#include "game/combat/FightModifiers.h"
#include "game/skills/SkillUser.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <functional>
#include <vector>

namespace engine {
class AudioSource;
}

// Base of the special skills. A skill reports exactly once per activation through the callback:
// (true, d) while it stays active for d seconds, (false, 0) when it acted at once or has ended.
class Skill : public engine::Component {
  public:
    using Callback = std::function<void(bool isReverse, float duration)>;
    float coolDown = 0;
    virtual void StartSkill(Callback callback) {
        if (callback) callback(false, 0);
    }
    // A versus fighter's skill works for that fighter; never set, it works for the campaign's player.
    void setUser(SkillUser& user) { actor_ = SkillActor(user); }
    const SkillActor& actor() const { return actor_; }

  private:
    SkillActor actor_;
};

class SkillController : public engine::Component {
  public:
    static inline engine::PerEngine<engine::Ref<SkillController>> Instance;

    std::vector<engine::Ref<Skill>> skills; // indexed by skin id
    engine::Ref<engine::AudioSource> audio; // played whenever a skill starts

    // A skill marks the player's fighter: outline stencil and width (the player's skin changer
    // applies them to the body's material).
    static inline engine::EngineEvent<int, float> playerOutline;

    // --- flags set and cleared by running skills, read by the combat (FightModifiers) ---
    bool& noDamage = FightModifiers::current().noDamage;
    bool& useOneShot = FightModifiers::current().useOneShot;
    bool& alwaysAttack = FightModifiers::current().alwaysAttack;
    bool& dance = FightModifiers::current().dance;
    bool& zeroGPunch = FightModifiers::current().zeroGPunch;
    bool& powerUp = FightModifiers::current().powerUp;
    bool& boxerSkill = FightModifiers::current().boxerSkill;
    float& additionalAttack = FightModifiers::current().additionalAttack;

    // skills[skinId] of the menu's worn skin, or nullptr.
    Skill* currentSkill() const;
    // Plays `audio`, then starts the worn skin's skill.
    void StartSkill(Skill::Callback callback);
    // True for skin 0 and for skins whose "SkinSkill"+id holds 1.
    static bool CheckSkill(int id);
    // Stores the unlock of skin `id`'s skill and, in a fight, makes the button ready and starts it.
    void UnlockSkill(int id);

    void onAdded() override; // publishes Instance

    void onDestroy() override;

    // The fight's modifiers: the flags of the scene's controller, all cleared when there is none.
    static const FightModifiers& flags() { return FightModifiers::current(); }
    // The scene's controller, for the end steps of skill routines that outlive their scene
    // (nullptr between scenes: there are no flags to clear then).
    static SkillController* live() { return Instance.get(); }
};

// The menu's reward for a skill advertisement: unlocks skin `skinId`'s skill and, in a fight,
// shows the "skill unlocked" window (whose close starts the skill).
void grantSkillReward(int skinId);
