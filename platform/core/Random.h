#pragma once
// The one seeded random source of the game. Integer ranges exclude their maximum, float ranges
// include it. The same seed gives the same sequence on every machine.
#include <cstdint>

namespace engine {

class Random {
  public:
    static void seed(std::uint64_t seed);
    static std::uint64_t currentSeed();
    // Raw numbers drawn since the last seed: with the seed, the source's whole state.
    static std::uint64_t draws();
    // Puts the source back where it stood after `draws` numbers from `seed` (the effects' source
    // starts again from the seed).
    static void restore(std::uint64_t seed, std::uint64_t draws);
    // Uniform integer in [min, max); returns min when max <= min.
    static int range(int min, int max);
    // Uniform float in [min, max].
    static float range(float min, float max);
    // Uniform float in [0, 1].
    static float value();
    // Raw 64 random bits (for identifiers).
    static std::uint64_t bits();

    // While one of these lives, every draw comes from a second source kept for effects (the
    // scatter of fly-to icons, sparks), so that showing an effect never shifts the sequence the
    // game's own draws see. Scopes nest.
    class EffectsScope {
      public:
        EffectsScope();
        ~EffectsScope();
        EffectsScope(const EffectsScope&) = delete;
        EffectsScope& operator=(const EffectsScope&) = delete;
    };
};

} // namespace engine
