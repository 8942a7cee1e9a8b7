#pragma once
// The benchmarks measure the level with the most enemies, the heaviest fight the game ships.
#include "game/flow/GameContent.h"

#include <cstddef>

namespace bench {

// Index of the shipped level with the most enemies (the first of them on a tie).
inline int heaviestLevel() {
    int best = 0, most = -1;
    const auto& levels = GameContent::levels();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].enemyCount() > most) {
            most = levels[i].enemyCount();
            best = static_cast<int>(i);
        }
    return best;
}

} // namespace bench
