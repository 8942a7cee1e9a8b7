#pragma once
// How a landed hit and a knock-off show, scaled by the hit's strength: sparks and a flash at the
// contact point, a glow on the struck bone, a short hold of game time on strong hits, a camera
// shake, a heavier sound for kicks and head hits, a haptic pulse for strong hits the player lands;
// a knock-off bursts and sends coins flying to the money counter. None of it touches the
// simulation: no forces, no colliders, its random draws from the effects' own source, and the
// hold only slows the clock that the physics steps are counted on.
#include "game/combat/HitEffectsTuning.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/StickFigureRenderer.h"
#include "platform/scene/Component.h"

#include <functional>

class CameraFollow;

class HitEffects : public engine::Component {
  public:
    static inline engine::PerEngine<engine::Ref<HitEffects>> Main;

    // --- set by the scene builder ---
    HitEffectsTuning tuning;
    engine::Ref<CameraFollow> camera;
    engine::Ref<engine::AudioSource> heavySound, knockOffSound;
    // Sends `coins` fly-to coins from a world position to the money counter (the scene's UI).
    std::function<void(engine::Vec3 where, int coins)> flyCoins;

    // One landed hit: the struck bone, the contact point, the push it got (before the body's
    // scale), whether a leg struck, whether the head was struck, and whether the player struck.
    struct Hit {
        engine::GameObject* bone = nullptr;
        engine::StickFigureRenderer* figure = nullptr;
        engine::Vec3 point{0};
        float push = 0;
        bool kick = false, head = false, byPlayer = false;
    };
    // What the last hit showed (tests and the developer overlay).
    struct Shown {
        float strength = 0; // 0..1
        int sparks = 0;
        bool hold = false, heavySound = false, haptic = false;
    };
    Shown last;
    int hitsShown = 0, knockOffsShown = 0;

    // Shows a hit through the scene's effects (nothing without one).
    static void show(const Hit& hit);
    // Shows an enemy falling off at `where` (world position of its hip).
    static void showKnockOff(engine::Vec3 where);

    // The hit's share of the full effect, 0..1.
    float strengthOf(const Hit& hit) const;
    // Seconds of hold still to run.
    float holdLeft() const { return holdLeft_; }

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    void showHit(const Hit& hit);
    void knockOff(engine::Vec3 where);
    void sparks(engine::Vec3 point, float strength);
    float holdLeft_ = 0;
    float shakeLeft_ = 0, shakeAmplitude_ = 0, shakeClock_ = 0;
    engine::Ref<engine::StickFigureRenderer> flashFigure_;
    float flashLeft_ = 0;
};
