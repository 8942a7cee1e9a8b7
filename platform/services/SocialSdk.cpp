/*
 * Keeps the initialised flag and a single hide callback in the current engine's state; until init
 * has run, activation reports only log a warning and shown reports are dropped.
 */
#include "platform/services/SocialSdk.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <utility>

namespace engine {
namespace {
struct State {
    bool initialized = false;
    std::function<void(bool)> onHide;
};
State& state() {
    return Engine::current().get<State>();
}
} // namespace

bool SocialSdk::isInitialized() {
    return state().initialized;
}

void SocialSdk::init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) {
    State& s = state();
    s.onHide = std::move(onHideGame);
    if (!s.initialized) log::info("Social SDK: initialised");
    s.initialized = true;
    // The flag is set before this call, so the callback may already report activation. A repeated
    // init replaces the hide callback and runs this again, but does not log again.
    if (onInitComplete) onInitComplete();
}

void SocialSdk::activateApp() {
    if (!state().initialized) {
        log::warning("Social SDK: app activation reported before initialisation");
        return;
    }
    log::info("Social SDK: app activated");
}

void SocialSdk::notifyGameShown(bool shown) {
    if (state().initialized && state().onHide) state().onHide(shown);
}

void SocialSdk::reset() {
    state() = State{};
}

} // namespace engine
