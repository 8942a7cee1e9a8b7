#pragma once
// The player's special skills: one per skin, and the global flags through which a running skill
// changes the combat. One per game scene (static Instance); the flags start cleared.
#include "platform/scene/Component.h"

#include <functional>
#include <vector>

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

    // --- flags set and cleared by running skills, read by the combat ---
    bool noDamage = false;     // hits on the player are ignored
    bool useOneShot = false;   // the next landed hit adds 600 and clears the flag
    bool alwaysAttack = false; // the player's limbs always count as attacking
    bool dance = false;        // every living enemy dances
    bool zeroGPunch = false;   // struck enemies lose gravity for 5 s
    bool powerUp = false;      // landed hits add 100
    bool boxerSkill = false;   // landed hits add 400
    float additionalAttack = 0; // added to the knock-back of landed hits

    // skills[skinId] of the menu's worn skin, or nullptr.
    Skill* currentSkill() const;
    void StartSkill(Skill::Callback callback);
    // True for skin 0 and for skins whose "SkinSkill"+id holds 1.
    static bool CheckSkill(int id);

    void awake() override;
    void onDestroy() override;

    // The flags of the scene's controller, or all cleared when there is none.
    static const SkillController& flags();
};
