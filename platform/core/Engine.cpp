#include "platform/core/Engine.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
// Slot numbers are handed out once per kind of state for the whole process; every engine keeps
// its slots under the same numbers.
constinit std::atomic<std::size_t> g_nextSlot{1};
} // namespace

Engine::Engine() = default;

Engine::~Engine() {
    Engine* before = current_;
    current_ = this;
    shuttingDown_.invoke();
    // A service shutting down may make another anew; that one goes too.
    while (!made_.empty()) {
        const std::size_t id = made_.back();
        made_.pop_back();
        std::unique_ptr<Holder> held = std::move(slots_[id]);
        held.reset();
    }
    current_ = before == this ? nullptr : before;
}

std::size_t Engine::allocateSlot() {
    return g_nextSlot.fetch_add(1, std::memory_order_relaxed);
}

void Engine::failUnconstructed() {
    std::fputs("engine: a per-engine static was used before it was constructed\n", stderr);
    std::abort();
}

Engine& Engine::fallback() {
    // Programs that never make an engine of their own (single-class unit tests, tools) share this
    // one; it lives as long as the process, as each service's state did before there were engines.
    static Engine* engine = new Engine;
    return *engine;
}

} // namespace engine
