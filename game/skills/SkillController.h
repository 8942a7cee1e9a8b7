#pragma once
// The player's special skills: one per skin, and the global flags through which a running skill
// changes the combat. One per game scene (static Instance); the flags start cleared.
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
    using Callback = std::function<void(bool isRewers, float duration)>;
    float coolDown = 0;
    virtual void StartSkill(Callback callback) {
        if (callback) callback(false, 0);
    }
};

class SkillController : public engine::Component {
  public:
    static inline engine::Ref<SkillController> Instance;

    std::vector<engine::Ref<Skill>> skills; // indexed by skin id
    engine::Ref<engine::AudioSource> audio; // played whenever a skill starts

    // --- flags set and cleared by running skills, read by the combat ---
    bool noDamage = false;      // hits on the player are ignored
    bool useOneShot = false;    // the next landed hit adds 600 and clears the flag
    bool alwaysAttack = false;  // the player's limbs always count as attacking
    bool dance = false;         // every living enemy dances
    bool zeroGPunch = false;    // struck enemies lose gravity for 5 s
    bool powerUp = false;       // landed hits add 100
    bool boxerSkill = false;    // landed hits add 400
    float additionalAttack = 0; // added to the knock-back of landed hits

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

    // The flags of the scene's controller, or all cleared when there is none.
    static const SkillController& flags();
    // The scene's controller, for the end steps of skill routines that outlive their scene
    // (nullptr between scenes: there are no flags to clear then).
    static SkillController* live() { return Instance.get(); }
};
