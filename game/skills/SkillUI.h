#pragma once
// The fight screen's round skill button: cools down in real time (both fills rise), becomes ready
// (attention animation; a locked skill gets its overlay), starts the worn skin's skill on a tap,
// shows the skill's hint and drains while the skill stays active. One per game scene (Instance).
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine
class SkillAttention;

// How the button looks for one skin.
struct SkillUIP {
    std::string text;                 // the hint text
    std::string sid;                  // its string id: the text shown is the table's, when it has one
    engine::Color color{1.f};         // the hint background
    engine::Ref<engine::Image> fill1; // the skin's icon on the button, shown only for the worn skin
    engine::Ref<engine::Image> fill2; // the charge ring around it; always the same fill as fill1
};

class SkillUI : public engine::Component {
  public:
    static inline engine::PerEngine<engine::Ref<SkillUI>> Instance;
    // The pause (engine::Time::pause) the "skill unlocked" pop-up holds while it shows.
    static constexpr const char* kPopUpPause = "skill unlocked";

    // --- set by the scene builder ---
    engine::Ref<engine::GameObject> skillUI;  // the button's root
    std::vector<SkillUIP> skillsF;            // by skin id
    engine::Ref<engine::GameObject> block;    // over a locked skill; its tap asks for an advertisement
    engine::Ref<engine::GameObject> blockWin; // "skill unlocked" window during a fight
    engine::Ref<engine::Image> popupIcon;     // the worn skin's skill icon in that window
    engine::Ref<SkillAttention> anim;         // played while the skill is ready
    engine::Ref<engine::GameObject> skillHint;
    engine::Ref<engine::Image> bgHint;
    engine::Ref<engine::Text> hintText;

    // --- run-time state ---
    bool isActive = false;
    float maxTime = 0;
    float time = 0;
    bool canUseSkill = false;
    bool waitRestart = false;

    // skillsF[skinId] of the worn skin, or nullptr.
    SkillUIP* currentSkill();
    void Change(bool isActiveIn);
    void StartSkill();
    // The callback every skill reports through.
    void RestartSkill(bool isReverse, float duration);
    void HintHide();
    void CompleteTimer();
    void ShowNeedReward();
    void ShowPopUp();
    void CloseNeedReward();
    // Hides the "skill unlocked" window and lets time run again, without starting the skill.
    void HideNeedReward();

    void onAdded() override; // publishes Instance

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    void setFills(float amount);
    // Free routines (they outlive the scene): they hold the button only weakly.
    static engine::Task<> drainRoutine(engine::Ref<SkillUI> ui, float duration);
    static engine::Task<> hintHideRoutine(engine::Ref<engine::GameObject> hint);
    engine::EventHandle switchHandle_ = 0;
};
