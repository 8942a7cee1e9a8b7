#pragma once
// A CPU particle system: particles leave the object's position in a cone around its forward axis
// (or in every direction), fly with gravity and change size and colour over their life. Emission
// is a rate per second plus bursts at set times of each cycle of `duration` seconds.
#include "platform/render/DrawList.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class ParticleSystem : public Cloneable<ParticleSystem, Drawable> {
  public:
    struct Burst {
        float time = 0; // seconds into the cycle
        int count = 10;
    };

    float duration = 1.f; // seconds of one emission cycle
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 0.6f;
    float startSpeed = 4.f;
    float speedVariation = 0.5f; // each particle's speed is startSpeed x (1 +- this)
    float startSize = 0.15f;
    float endSize = 0.f; // size at the end of life
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 1.f; // times 9.81 m/s^2 downwards
    float rateOverTime = 0.f;    // particles per second
    std::vector<Burst> bursts;
    float coneAngle = 180.f; // half angle in degrees around forward; 180 is every direction
    int maxParticles = 500;

    void play();
    // Stops emitting; particles in flight live out their life (clear: remove them too).
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    // Emits `count` particles at once.
    void emit(int count);
    // Emitting (within its duration or looping and not stopped).
    bool isPlaying() const { return playing_; }
    // Emitting or with particles still in flight.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Plays on the first frame when playOnAwake is set (fields set after adding the component count).
    void start() override;
    void update() override;
    void submit(DrawList& list) const override;

  private:
    struct Particle {
        Vec3 position, velocity;
        float age, lifetime;
    };
    void emitOne();
    float random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0; // fraction of a particle owed by the rate
    std::minstd_rand rng_{0x5eed};
};

} // namespace engine
