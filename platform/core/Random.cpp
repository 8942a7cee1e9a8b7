#include "platform/core/Random.h"

#include "platform/core/Engine.h"

#include <random>

namespace engine {
namespace {
constexpr std::uint64_t kDefaultSeed = 0x7475'6d62'6c65ULL;
constexpr std::uint64_t kEffectsSalt = 0x6566'6665'6374ULL;
// Each engine's random source: the game's stream and the effects' own.
struct Source {
    std::uint64_t seed = kDefaultSeed;
    int effectsScopes = 0;
    std::uint64_t draws = 0; // from the game's source since the last seed
    std::mt19937_64 game{kDefaultSeed};
    std::mt19937_64 effects{kEffectsSalt};
};
Source& source() {
    return Engine::current().get<Source>();
}
// A draw from the source in use; only the game's own draws count towards its state.
std::uint64_t draw() {
    Source& s = source();
    if (s.effectsScopes > 0) return s.effects();
    ++s.draws;
    return s.game();
}
// 53 random bits as a double in [0, 1]: the generator's own distributions differ between
// standard libraries, so we map the bits ourselves to keep runs reproducible everywhere.
double unitInclusive() {
    return static_cast<double>(draw() >> 11) / static_cast<double>((1ULL << 53) - 1);
}
} // namespace

void Random::seed(std::uint64_t seed) {
    Source& s = source();
    s.seed = seed;
    s.game.seed(seed);
    s.effects.seed(seed ^ kEffectsSalt);
    s.draws = 0;
}
void Random::restore(std::uint64_t seed, std::uint64_t draws) {
    Random::seed(seed);
    source().game.discard(draws);
    source().draws = draws;
}

std::uint64_t Random::currentSeed() {
    return source().seed;
}
std::uint64_t Random::draws() {
    return source().draws;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps the distribution uniform.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = draw();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    return static_cast<float>(double(min) + (double(max) - double(min)) * unitInclusive());
}

float Random::value() {
    return static_cast<float>(unitInclusive());
}
std::uint64_t Random::bits() {
    return draw();
}

Random::EffectsScope::EffectsScope() {
    ++source().effectsScopes;
}
Random::EffectsScope::~EffectsScope() {
    --source().effectsScopes;
}

} // namespace engine
