/*
 * Charges a fighter's skill from the hits it lands and starts it on the seat's button. The state
 * goes Charging, Ready, Running and back: countHits fills the charge, use starts the skill, and
 * the skill's callback leads through reported to recharge. The rest answers who is friend or foe,
 * by finding a fighter's seat in VersusMatch and comparing sides from VersusSession. Allies called
 * in get their targets from the same rules.
 */
#include "game/versus/VersusSkills.h"

#include "game/combat/EnemyController.h"
#include "game/combat/FighterController.h"
#include "game/combat/Redirector.h"
#include "game/menu/NewSkinChanger.h"
#include "game/skills/NarutoSkill.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillWait.h"
#include "game/versus/VersusMatch.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

float VersusSkills::charge() const {
    if (state_ != State::Charging) return 1.f;
    // The floor of 1 avoids a division by zero. With hitsToCharge 8, three hits give 0.375.
    return std::clamp(static_cast<float>(hits_) / static_cast<float>(std::max(hitsToCharge, 1)), 0.f, 1.f);
}

VersusSkills* VersusSkills::of(const Redirector* fighter) {
    return fighter ? fighter->getComponent<VersusSkills>() : nullptr;
}

void VersusSkills::update() {
    // Hits are counted before the button is read, so the hit that completes the charge allows the
    // skill in the same frame.
    countHits();
    keepAllyOnTarget();
    VersusMatch* match = VersusMatch::Main.get();
    if (state_ != State::Ready || !match || match->phase() != VersusMatch::Phase::Fight || !match->isIn(seat))
        return;
    if (engine::PlayerInput::controls(seat).skill.down) use();
}

// An ally the skill called in leaves a fighter that is out of the round for the nearest one still in.
void VersusSkills::keepAllyOnTarget() {
    auto* call = dynamic_cast<NarutoSkill*>(skill.get());
    Redirector* ally = call ? call->_red.get() : nullptr;
    EnemyController* e = ally ? ally->enemyController.get() : nullptr;
    VersusMatch* match = VersusMatch::Main.get();
    if (!e || !match) return;
    // An ally without a target gives -1 here, the same as a target that holds no seat, and both
    // lead to a new choice below.
    const int s = seatOf(e->target.get());
    if (e->target && s >= 0 && match->isIn(s)) return;
    e->target = nearestOpponent(*ally);
}

// Only the hits landed while charging count: those of the skill itself do not.
void VersusSkills::countHits() {
    FighterController* f = fighter ? fighter->fighterController.get() : nullptr;
    if (!f) return;
    // hitsLanded is a running total, so the difference is what is new: 12 now and 10 seen adds 2.
    // seenHits_ moves on in the other states too, which is how hits of the running skill are
    // dropped.
    const int landed = f->hitsLanded - seenHits_;
    seenHits_ = f->hitsLanded;
    if (state_ != State::Charging || landed <= 0) return;
    hits_ = std::min(hits_ + landed, hitsToCharge);
    if (hits_ >= hitsToCharge) state_ = State::Ready;
}

void VersusSkills::use() {
    // Set before StartSkill, so that a callback made during that call can recharge without its
    // state being overwritten afterwards.
    state_ = State::Running;
    engine::log::info("versus: seat " + std::to_string(seat + 1) + " uses " + skillName);
    if (engine::AudioSource* s = sound.get()) s->play();
    Skill* s = skill.get();
    if (!s) {
        recharge();
        return;
    }
    // The callback holds a Ref and not a bare this, so a report that comes after the component is
    // gone does nothing.
    s->StartSkill([self = engine::Ref<VersusSkills>(this)](bool running, float duration) {
        if (VersusSkills* me = self.get()) me->reported(running, duration);
    });
}

void VersusSkills::reported(bool running, float duration) {
    // A running report brings the time to wait before charging again; any other report recharges
    // at once.
    if (running)
        startCoroutine(rechargeAfter(duration));
    else
        recharge();
}

engine::Task<> VersusSkills::rechargeAfter(float seconds) {
    co_await waitSkillSeconds(seconds);
    recharge();
}

void VersusSkills::recharge() {
    state_ = State::Charging;
    hits_ = 0;
    // The total is read again here, so hits landed since the last countHits do not leak into the
    // new charge.
    if (FighterController* f = fighter ? fighter->fighterController.get() : nullptr)
        seenHits_ = f->hitsLanded;
}

// Looks in the match's fighters directly and not through fighterIn, so a fighter that is already
// out still has its seat.
int VersusSkills::seatOf(const Redirector* r) const {
    VersusMatch* match = VersusMatch::Main.get();
    if (!match || !r) return -1;
    for (int s = 0; s < VersusSetup::kSeats; ++s)
        if (match->fighters[static_cast<std::size_t>(s)].get() == r) return s;
    return -1;
}

std::vector<engine::Ref<engine::Transform>> VersusSkills::opponents() const {
    std::vector<engine::Ref<engine::Transform>> out;
    VersusMatch* match = VersusMatch::Main.get();
    if (!match) return out;
    const VersusSetup& setup = VersusSession::setup;
    for (int other = 0; other < VersusSetup::kSeats; ++other) {
        // The user's own seat falls out here as well, since its side equals itself.
        if (setup.side(other) == setup.side(seat)) continue;
        if (Redirector* r = match->fighterIn(other)) out.emplace_back(&r->transform());
    }
    return out;
}

// Distance is measured from the given fighter's body, or its root without one, but sides are those
// of this component's seat. An ally passed as from is therefore sent against its caller's
// opponents. Gives nullptr when none is left.
Redirector* VersusSkills::nearestOpponent(const Redirector& from) const {
    Redirector* best = nullptr;
    float bestDistance = 0;
    const engine::Transform* fromBody = from.bodyTransform();
    const engine::Vec3 at = (fromBody ? fromBody : &from.transform())->position();
    for (const engine::Ref<engine::Transform>& root : opponents()) {
        Redirector* r = root ? root->gameObject().getComponent<Redirector>() : nullptr;
        const engine::Transform* body = r ? r->bodyTransform() : nullptr;
        if (!body) continue;
        const float d = glm::length(body->position() - at);
        // The strict comparison keeps the lower seat when two are equally near.
        if (!best || d < bestDistance) {
            best = r;
            bestDistance = d;
        }
    }
    return best;
}

bool VersusSkills::onUsersSide(const Redirector& other) const {
    // An ally is judged as the fighter that called it in, since it holds no seat of its own.
    const Redirector* r = other.allyOf ? other.allyOf.get() : &other;
    if (r == fighter.get()) return true;
    const int s = seatOf(r);
    // A fighter without a seat counts as not on the user's side; the test also keeps -1 from being
    // compared as a side.
    return s >= 0 && VersusSession::setup->side(s) == VersusSession::setup->side(seat);
}

void VersusSkills::markUser(int stencil, float width) {
    if (NewSkinChanger* l = look.get()) {
        l->ChangeStencil(stencil);
        l->ChangeWidthOut(width);
    }
}
