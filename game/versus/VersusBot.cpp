#include "game/versus/VersusBot.h"

#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/versus/VersusMatch.h"
#include "game/versus/VersusSkills.h"
#include "platform/core/Random.h"
#include "platform/input/PlayerInput.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <cmath>

namespace {

using engine::Vec3;

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

Vec3 turned(Vec3 v, float radians) {
    return {v.x * std::cos(radians) - v.z * std::sin(radians), 0,
            v.x * std::sin(radians) + v.z * std::cos(radians)};
}

bool isDown(Redirector& r) {
    HitControllerUnit* h = r.hitController.get();
    return h && h->IsDead();
}

Vec3 whereIs(Redirector& r) {
    engine::Transform* at = isDown(r) ? r.hip() : r.bodyTransform();
    return flat(at ? at->position() : r.transform().position());
}

} // namespace

VersusBot::Reflexes VersusBot::reflexesOf(BotLevel level) {
    switch (level) {
    case BotLevel::Easy:
        return {0.6f, 35.f, 30, true};
    case BotLevel::Normal:
        return {0.3f, 15.f, 16, true};
    case BotLevel::Hard:
        return {0.1f, 4.f, 8, true};
    }
    return {};
}

bool VersusBot::floorAt(Vec3 p) const {
    return engine::Physics::raycast(Vec3(p.x, 1.f, p.z), -engine::math::kUp, 2.5f, floorMask);
}

Redirector* VersusBot::chooseTarget(Vec3 me) const {
    VersusMatch* match = VersusMatch::Main.get();
    if (!match) return nullptr;
    const VersusSetup& setup = VersusSession::setup;
    Redirector* best = nullptr;
    float bestScore = 1e9f;
    for (int other = 0; other < VersusSetup::kSeats; ++other) {
        if (other == seat || setup.side(other) == setup.side(seat)) continue;
        Redirector* r = match->fighterIn(other);
        if (!r || !r->bodyTransform()) continue;
        Vec3 them = whereIs(*r);
        if (!floorAt(them)) continue; // flying off already: not worth following
        // Standing opponents first: one lying down gets up before it can be driven far.
        float score = glm::length(them - me) + (isDown(*r) ? 2.f : 0.f);
        if (score < bestScore) {
            bestScore = score;
            best = r;
        }
    }
    return best;
}

// Where to walk: behind the opponent as seen from the arena's middle, round it when on the
// wrong side; back off when chest to chest (a fist already touching never begins a hit).
Vec3 VersusBot::steerTowards(Vec3 me, Vec3 them, Redirector& target, bool& close) const {
    Vec3 out = engine::math::normalizedOrZero(them - flat(arenaCentre));
    if (glm::length(out) < 0.5f) out = engine::math::normalizedOrZero(them - me);
    Vec3 spot = them - out * 0.8f;
    Vec3 toThem = them - me, toSpot = spot - me;
    float dist = glm::length(toThem);
    bool wellPlaced = glm::dot(engine::math::normalizedOrZero(me - them), out) < -0.3f;
    close = dist < 1.4f && (wellPlaced || dist < 1.f) && !isDown(target);
    if (dist < 0.85f && !isDown(target)) return -toThem;
    if (!wellPlaced && dist < 1.6f) {
        Vec3 side = engine::math::normalizedOrZero(glm::cross(engine::math::kUp, toThem));
        if (glm::dot(side, toSpot) < 0) side = -side;
        return engine::math::normalizedOrZero(toSpot) + side * 1.5f;
    }
    return glm::length(toSpot) > 0.3f ? toSpot : toThem * 0.2f;
}

void VersusBot::decide() {
    FighterController* f = fighter.get();
    Redirector* me = f ? f->redirector.get() : nullptr;
    VersusMatch* match = VersusMatch::Main.get();
    move_ = {0, 0};
    wantPunch_ = run_ = skill_ = false;
    if (!f || !me || !match || !match->isIn(seat) || isDown(*me)) return;
    const Reflexes reflexes = reflexesOf(level);
    Vec3 at = flat(f->transform().position());
    Redirector* target = chooseTarget(at);
    if (!target) return;
    Vec3 them = whereIs(*target);
    bool close = false;
    Vec3 dir = engine::math::normalizedOrZero(steerTowards(at, them, *target, close));
    dir = turned(dir, engine::Random::range(-reflexes.aimError, reflexes.aimError) * engine::math::kDeg2Rad);
    // Keep off the own edge: the nearest heading that stays on the floor, else towards the middle.
    if (!floorAt(at + dir * 0.7f)) {
        Vec3 safe = engine::math::normalizedOrZero(flat(arenaCentre) - at);
        for (float turn : {0.6f, -0.6f, 1.2f, -1.2f, 2.f, -2.f})
            if (floorAt(at + turned(dir, turn) * 0.7f)) {
                safe = turned(dir, turn);
                break;
            }
        dir = safe;
    }
    float dist = glm::length(them - at);
    move_ = {dir.x, dir.z};
    run_ = dist > 3.5f && floorAt(at + dir * 1.5f);
    wantPunch_ = close;
    // The skill goes as soon as it is charged, with an opponent within reach of every skill.
    VersusSkills* skill = VersusSkills::of(me);
    skill_ = reflexes.usesSkill && skill && skill->ready() && dist < kSkillReach;
}

void VersusBot::update() {
    VersusMatch* match = VersusMatch::Main.get();
    if (!match || match->phase() != VersusMatch::Phase::Fight) {
        engine::PlayerInput::feed(seat, {0, 0}, false, false, false);
        return;
    }
    thinkTimer_ -= engine::Time::deltaTime();
    if (thinkTimer_ <= 0) {
        decide();
        thinkTimer_ = reflexesOf(level).reaction;
    }
    // A punch: the button held for a few frames and let go (the release starts the attack).
    const int gap = reflexesOf(level).punchGap;
    punchPhase_ = wantPunch_ ? (punchPhase_ + 1) % (4 + gap) : 0;
    engine::PlayerInput::feed(seat, move_, wantPunch_ && punchPhase_ < 4, run_, skill_);
}
