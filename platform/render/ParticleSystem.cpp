/*
 * Emits particles, moves them and turns each into a billboard. update() first emits what the
 * bursts and the rate owe for the frame, then ages and moves all particles, new ones included, and
 * last removes the expired; submit() only reads the result. Particles in flight keep moving after
 * emission ends.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::start() {
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    playing_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i)
        emitOne();
}

float ParticleSystem::random01() {
    return std::uniform_real_distribution<float>(0.f, 1.f)(rng_);
}

void ParticleSystem::emitOne() {
    // At the cap a particle is dropped, not postponed: update() has already taken it off
    // rateCarry_.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // A direction uniformly spread over the cap of the cone around forward.
    float cosMax = std::cos(glm::radians(glm::clamp(coneAngle, 0.f, 180.f)));
    // Equal steps of the cosine cover equal areas of a sphere, so picking the angle itself evenly
    // would crowd particles around forward. At 180 degrees the cosine spans 1 to -1; at 0 it stays
    // 1, straight ahead.
    float cosTheta = 1.f - random01() * (1.f - cosMax);
    float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    float phi = random01() * 2.f * math::kPi;
    Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    float speed = startSpeed * (1.f + speedVariation * (random01() * 2.f - 1.f));
    Vec3 dir = transform().rotation() * local;
    // The lifetime floor keeps submit() from dividing by zero.
    particles_.push_back({transform().position(), dir * speed, 0.f, std::max(startLifetime, 1e-3f)});
}

void ParticleSystem::update() {
    const float dt = Time::deltaTime();
    if (playing_) {
        const float from = cycleTime_;
        cycleTime_ += dt;
        // Bursts whose time falls in [from, now) of this cycle.
        for (const Burst& b : bursts)
            if (b.time >= from && b.time < cycleTime_) emit(b.count);
        // Whole particles are emitted and the fraction waits: 30 per second at 0.05 s gives 1.5,
        // so one now, and 2.0 next frame, so two.
        rateCarry_ += rateOverTime * dt;
        int owed = static_cast<int>(rateCarry_);
        rateCarry_ -= float(owed);
        emit(owed);
        if (cycleTime_ >= duration) {
            if (loop) {
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
            } else {
                playing_ = false;
            }
        }
    }
    const Vec3 gravity{0, -9.81f * gravityModifier, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::submit(DrawList& list) const {
    for (const Particle& p : particles_) {
        float t = glm::clamp(p.age / p.lifetime, 0.f, 1.f);
        Color c{
            startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
        list.addBillboard(p.position, startSize + (endSize - startSize) * t, c);
    }
}

} // namespace engine
