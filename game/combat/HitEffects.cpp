/*
 * Turns a landed hit or a knock-off into short-lived visuals, sound and haptics. The static show
 * calls forward to the instance that registered itself in awake() and do nothing without one.
 * showHit() reduces the hit to a strength from 0 to 1, fires the one-off effects and starts the
 * timers for hold, flash and shake. update() runs those timers down in unscaled time and puts the
 * clock, the bone's glow and the camera offset back to rest.
 */
#include "game/combat/HitEffects.h"

#include "game/combat/CameraFollow.h"
#include "game/combat/Haptic.h"
#include "game/combat/ParticlesAutoDestroy.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace {

// Each burst gets its own object, which removes itself once no particle is alive. The caller must
// therefore emit at once and not keep the reference.
engine::ParticleSystem& burstAt(engine::Vec3 at, const char* name) {
    engine::GameObject& go = engine::GameObject::create(name);
    go.transform().setPosition(at);
    auto& ps = go.addComponent<engine::ParticleSystem>();
    ps.duration = 0.05f;
    ps.playOnAwake = false; // emitted at once by the caller, so the very next picture shows it
    go.addComponent<ParticlesAutoDestroy>();
    return ps;
}

} // namespace

void HitEffects::awake() {
    Main = this;
}

void HitEffects::onDestroy() {
    // A hold must never outlive the scene that started it.
    if (holdLeft_ > 0) engine::Time::setHoldScale(1);
    holdLeft_ = 0;
}

void HitEffects::show(const Hit& hit) {
    if (HitEffects* e = Main.get()) e->showHit(hit);
}

void HitEffects::showKnockOff(engine::Vec3 where) {
    if (HitEffects* e = Main.get()) e->knockOff(where);
}

// With the default tuning a kick with push 70 gives 70 * 1.5 / 200 = 0.525; if it also strikes the
// head, both factors apply and it gives about 0.79. The floor of 1 under fullForce prevents a
// division by zero.
float HitEffects::strengthOf(const Hit& hit) const {
    float s = hit.push * (hit.kick ? tuning.kickFactor : 1.f) * (hit.head ? tuning.headFactor : 1.f);
    return std::clamp(s / std::max(tuning.fullForce, 1.f), 0.f, 1.f);
}

void HitEffects::showHit(const Hit& hit) {
    // Covers the whole call, so particle draws stay out of the random sequence the fight uses.
    engine::Random::EffectsScope ownRandom;
    ++hitsShown;
    Shown shown;
    shown.strength = strengthOf(hit);
    const float s = shown.strength;

    sparks(hit.point, s);
    shown.sparks = tuning.sparksMin +
                   static_cast<int>(std::round(static_cast<float>(tuning.sparksMax - tuning.sparksMin) * s));

    if (hit.figure && hit.bone) {
        // A new flash takes over from an older one on another figure.
        if (engine::StickFigureRenderer* old = flashFigure_.get(); old && old != hit.figure)
            old->flashAmount = 0;
        flashFigure_ = hit.figure;
        hit.figure->flashBone = &hit.bone->transform();
        hit.figure->flashColor = {1, 0.42f, 0.1f, 1};
        hit.figure->flashAmount = 0.8f + 0.2f * s;
        flashLeft_ = tuning.flashSeconds;
    }

    // The hold: the strongest running one decides how long, holds never add up.
    if (s >= tuning.strongAt && tuning.hitStopSeconds > 0) {
        // By default strength 1 holds for 0.07 s and strength 0.525 for about 0.037 s. A weaker
        // hit during a longer hold leaves the remaining time alone.
        holdLeft_ = std::max(holdLeft_, tuning.hitStopSeconds * s);
        engine::Time::setHoldScale(tuning.hitStopScale);
        shown.hold = true;
    }

    // A weak hit cannot calm a running shake: after a full hit (0.18), one of strength 0.3 (0.054)
    // keeps 0.18 and only restarts the time. Once the shake has run out, the old amplitude no
    // longer counts.
    shakeAmplitude_ = std::max(shakeLeft_ > 0 ? shakeAmplitude_ : 0.f, tuning.shake * s);
    shakeLeft_ = tuning.shakeSeconds;

    if ((hit.kick || hit.head) && heavySound) {
        heavySound->playOneShot(heavySound->clip(),
                                tuning.volumeMin + (tuning.volumeMax - tuning.volumeMin) * s);
        shown.heavySound = true;
    }
    if (hit.byPlayer && s >= tuning.hapticAt) {
        Haptic::heavy();
        shown.haptic = true;
    }
    last = shown;
}

void HitEffects::sparks(engine::Vec3 contact, float s) {
    // Drawn a little in front of the contact, towards the camera, so that the struck body does
    // not hide the glow.
    engine::Vec3 point = contact;
    if (engine::Camera* cam = engine::Camera::main())
        point += engine::math::normalizedOrZero(cam->transform().position() - contact) * 0.35f;
    // Must match the count that showHit() reports in shown.sparks. With the defaults, strength 0.5
    // gives 5 + round(10.5) = 16.
    const int count =
        tuning.sparksMin +
        static_cast<int>(std::round(static_cast<float>(tuning.sparksMax - tuning.sparksMin) * s));
    if (count > 0) {
        engine::ParticleSystem& ps = burstAt(point, "ImpactSparks");
        ps.startColor = {1, 1, 0.85f, 1};
        ps.endColor = {1, 0.45f, 0.05f, 0};
        ps.startSpeed = 3.f + 5.f * s;
        ps.speedVariation = 0.6f;
        ps.startSize = 0.08f + 0.08f * s;
        ps.startLifetime = 0.2f + 0.2f * s;
        ps.gravityModifier = 0.6f;
        ps.emit(count);
    }
    // The flash of the blow: one big short-lived glow at the contact point.
    engine::ParticleSystem& glow = burstAt(point, "ImpactFlash");
    glow.startColor = {1, 0.97f, 0.7f, 1};
    glow.endColor = {1, 0.6f, 0.15f, 0};
    glow.startSpeed = 0;
    glow.speedVariation = 0;
    glow.gravityModifier = 0;
    glow.startSize = 0.5f + 0.7f * s;
    glow.endSize = 0.8f + 1.f * s;
    glow.startLifetime = 0.12f + 0.08f * s;
    glow.emit(1);
}

// Has a fixed size, unlike a hit, because no strength is passed in. The negative gravity makes the
// particles drift upwards.
void HitEffects::knockOff(engine::Vec3 where) {
    engine::Random::EffectsScope ownRandom;
    ++knockOffsShown;
    engine::ParticleSystem& ring = burstAt(where, "KnockOffBurst");
    ring.startColor = {1, 0.9f, 0.3f, 1};
    ring.endColor = {1, 1, 1, 0};
    ring.startSpeed = 7;
    ring.speedVariation = 0.3f;
    ring.startSize = 0.22f;
    ring.startLifetime = 0.6f;
    ring.gravityModifier = -0.3f;
    ring.emit(30);
    if (knockOffSound) knockOffSound->playOneShot(knockOffSound->clip(), 0.9f);
    // An empty std::function throws when called, so a scene without a coin counter is checked for
    // first.
    if (flyCoins && tuning.knockOffCoins > 0) flyCoins(where, tuning.knockOffCoins);
}

void HitEffects::update() {
    // Unscaled time is needed because the hold slows the game clock: counted in scaled time at
    // 0.05, a hold of 0.07 s would last 1.4 s.
    const float udt = engine::Time::unscaledDeltaTime();
    if (holdLeft_ > 0) {
        holdLeft_ -= udt;
        if (holdLeft_ <= 0) {
            holdLeft_ = 0;
            engine::Time::setHoldScale(1);
        }
    }
    if (engine::StickFigureRenderer* f = flashFigure_.get()) {
        flashLeft_ -= udt;
        // The glow loses a tenth each frame and is cut to zero when its time is up; then the
        // figure is let go.
        f->flashAmount = flashLeft_ > 0 ? f->flashAmount * 0.9f : 0.f;
        if (flashLeft_ <= 0) flashFigure_ = nullptr;
    }
    if (CameraFollow* c = camera.get()) {
        engine::Vec3 offset{0};
        if (shakeLeft_ > 0) {
            shakeLeft_ -= udt;
            shakeClock_ += udt;
            // The shake fades linearly: with 0.11 s of 0.22 s left, an amplitude of 0.18 swings by
            // 0.09 at most. The two axes use different frequencies so that the camera does not
            // move along one line.
            const float fade = std::max(shakeLeft_, 0.f) / std::max(tuning.shakeSeconds, 1e-3f);
            const float a = shakeAmplitude_ * fade;
            offset = {a * std::sin(shakeClock_ * 83.f), a * 0.7f * std::sin(shakeClock_ * 97.f + 1.3f), 0};
        }
        // Written even when no shake runs, which returns the camera to its place after the last
        // one.
        c->shakeOffset = offset;
    }
}
