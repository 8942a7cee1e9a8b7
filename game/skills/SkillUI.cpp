/*
 * Runs the skill button as a cycle: it charges, becomes ready, starts the skill, waits for the
 * skill's report and charges again. update counts the charge down and marks the button ready;
 * StartSkill blocks that countdown through waitRestart until RestartSkill, or the drain it starts,
 * releases it. The unlock pop-up sits beside this cycle, holding a pause of its own while open and
 * starting the skill when closed. Timed steps run as free tasks that hold weak references, since
 * the button can vanish with its scene.
 */
#include "game/skills/SkillUI.h"

#include "framework/ui/Locale.h"
#include "game/flow/LevelManager.h"
#include "game/skills/SkillAttention.h"
#include "game/skills/SkillController.h"
#include "game/state/Session.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"

namespace {
void show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->setActive(shown);
}
void show(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.get()) i->gameObject().setActive(shown);
}
} // namespace

void SkillUI::onAdded() {
    Instance = this;
}

void SkillUI::awake() {
    // The level manager switches the button off when a level ends or the revive offer opens,
    // and on again after a paid revive.
    switchHandle_ = LevelManager::skillButtonSwitch.subscribe([this](bool on) { Change(on); });
}

void SkillUI::onDestroy() {
    engine::Time::resume(kPopUpPause); // a pop-up gone with its scene holds nothing
    LevelManager::skillButtonSwitch.unsubscribe(switchHandle_);
    if (Instance.get() == this) Instance.reset();
}

// Returns nullptr for a skin id outside the list, and callers then leave the icon and the hint
// text alone.
SkillUIP* SkillUI::currentSkill() {
    int id = Session::skinId;
    if (id < 0 || id >= static_cast<int>(skillsF.size())) return nullptr;
    return &skillsF[static_cast<std::size_t>(id)];
}

void SkillUI::setFills(float amount) {
    if (SkillUIP* p = currentSkill()) {
        if (engine::Image* f = p->fill1.get()) {
            f->setFillAmount(amount);
            // The icon lights up once the skill is ready.
            f->color = amount >= 1.f ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.55f, 1};
        }
        if (engine::Image* f = p->fill2.get()) f->setFillAmount(amount);
    }
}

void SkillUI::Change(bool isActiveIn) {
    SkillUIP* worn = currentSkill();
    for (SkillUIP& p : skillsF)
        show(p.fill1, isActiveIn && &p == worn);
    show(skillUI, isActiveIn);
    show(block, false);
    isActive = isActiveIn;
    if (isActiveIn) {
        Skill* skill = SkillController::Instance ? SkillController::Instance->currentSkill() : nullptr;
        // Switching on restarts the charge from the full cool-down. Without a skill both are 0,
        // and update has nothing to count down.
        maxTime = time = skill ? skill->coolDown : 0.f;
    }
}

void SkillUI::update() {
    // The skill key (K, the gamepad's X) taps the button, or its locked overlay where that shows;
    // not while the game is paused (an advertisement, the skill's pop-up, the pause screen).
    if (isActive && !engine::Time::paused() &&
        (engine::Input::getKeyDown(engine::Key::K) ||
         engine::Input::getGamepadButtonDown(engine::GamepadButton::X))) {
        // The locked overlay takes the tap while it is visible, so the key does the same as
        // pressing what the player sees.
        engine::GameObject* target = block && block->activeInHierarchy() ? block.get() : skillUI.get();
        if (target && target->activeInHierarchy()) engine::UiEvents::submit(*target);
    }
    // While a skill runs, its drain owns the fill; counting down here as well would overwrite it.
    if (!isActive || waitRestart) return;
    if (time > 0) {
        time -= engine::Time::unscaledDeltaTime();
        // With a cool-down of 10 s and 4 s left, the fill is 0.6.
        setFills(maxTime > 0 ? 1.f - time / maxTime : 1.f);
        return;
    }
    if (canUseSkill) {
        if (SkillAttention* a = anim.get()) a->Play();
        return;
    }
    // Reached once per charge, because canUseSkill then sends later frames into the branch above.
    // This is where a skin whose skill is still locked gets its overlay.
    if (!SkillController::CheckSkill(Session::skinId)) show(block, true);
    setFills(1.f);
    canUseSkill = true;
}

void SkillUI::StartSkill() {
    if (!canUseSkill) return;
    // These flags must be set before the skill starts, because a skill may report from inside its
    // StartSkill. Setting waitRestart afterwards would undo RestartSkill's release and the button
    // would stop charging.
    canUseSkill = false;
    waitRestart = true;
    setFills(0.f);
    // Some skills report seconds later, so the callback holds the button weakly and does nothing
    // once it is gone.
    engine::Ref<SkillUI> self(this);
    auto report = [self](bool isReverse, float duration) {
        if (SkillUI* ui = self.get()) ui->RestartSkill(isReverse, duration);
    };
    if (SkillController* c = SkillController::Instance.get())
        c->StartSkill(report);
    else
        report(false, 0);
}

// Receives the skill's single report. (false, 0) starts the cool-down at once, while (true, d)
// first drains the button for d seconds.
void SkillUI::RestartSkill(bool isReverse, float duration) {
    if (SkillUIP* p = currentSkill()) {
        if (engine::Text* t = hintText.get()) {
            const Vornkit::Locale* loc = Vornkit::Locale::Get();
            // The translation is used when the locale has the id; otherwise the entry's own text
            // is shown.
            t->text = loc && !p->sid.empty() && loc->Has(p->sid) ? loc->Get(p->sid) : p->text;
        }
        if (engine::Image* bg = bgHint.get()) bg->color = p->color;
    }
    show(skillHint, true);
    if (SkillAttention* a = anim.get()) a->Stop();
    if (!isReverse) {
        HintHide();
        waitRestart = false;
        time = maxTime;
        return;
    }
    engine::startFree(drainRoutine(engine::Ref<SkillUI>(this), duration));
}

// Drains the button over the skill's active time (real time), then starts the cool-down. Not
// cancelled by a scene reload: when the button is gone there is nothing left to drain.
engine::Task<> SkillUI::drainRoutine(engine::Ref<SkillUI> ui, float duration) {
    float t = 0;
    // For a duration of 4 s the fill is 0.75 after 1 s. A duration of 0 skips the loop, and with
    // it the division.
    while (t < duration) {
        SkillUI* u = ui.get();
        if (!u) co_return;
        u->setFills(1.f - t / duration);
        co_await engine::nextFrame();
        t += engine::Time::unscaledDeltaTime();
    }
    // Resolved again because the button may have gone during the last wait.
    SkillUI* u = ui.get();
    if (!u) co_return;
    show(u->skillHint, false);
    u->waitRestart = false;
    u->time = u->maxTime;
}

void SkillUI::HintHide() {
    // Hands over the hint alone, so the delay does not depend on the button.
    engine::startFree(hintHideRoutine(skillHint));
}

engine::Task<> SkillUI::hintHideRoutine(engine::Ref<engine::GameObject> hint) {
    co_await engine::waitMilliseconds(2000);
    show(hint, false);
}

void SkillUI::CompleteTimer() {
    time = 0;
    setFills(1.f);
    // Being ready already, the button skips the lock check in update, so the overlay is not
    // brought back for this charge.
    canUseSkill = true;
}

void SkillUI::ShowNeedReward() {
    LevelManager::rewardRequested.invoke(RewardWait::Skill);
}

void SkillUI::ShowPopUp() {
    // The pause has its own key, which HideNeedReward and onDestroy use to release it.
    engine::Time::pause(kPopUpPause);
    if (engine::Image* icon = popupIcon.get())
        if (SkillUIP* p = currentSkill(); p && p->fill1) icon->sprite = p->fill1->sprite;
    show(blockWin, true);
}

void SkillUI::CloseNeedReward() {
    // Hides first, so the pop-up's pause is lifted before the skill and its timers begin.
    // StartSkill still does nothing if the button is not ready.
    HideNeedReward();
    StartSkill();
}

void SkillUI::HideNeedReward() {
    engine::Time::resume(kPopUpPause);
    show(blockWin, false);
}
