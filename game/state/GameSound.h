#pragma once
// The game's sound requests by id (0 punch, 1 kick, 2 enemy down, 3 swing, ... 7 win, 8 barrel)
// with a pitch. The combat and flow code ask here; the game sound player listens and plays.
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

class GameSound {
  public:
    static inline engine::EngineEvent<int, float> requested;
    // The last request (tests and the developer overlay).
    static inline engine::PerEngine<int> lastId{-1};
    static void play(int id, float pitch) {
        lastId = id;
        requested.invoke(id, pitch);
    }
};
