#include "platform/app/QuitSignals.h"

#include <csignal>
#include <ctime>

namespace engine {
namespace {

volatile std::sig_atomic_t received = 0;
// When the first request came, in milliseconds of the monotonic clock (written only here).
long long firstAtMs = 0;

// A copy of the same request within this long is not a second one: `timeout` and shells send a
// signal both to the process and to its process group, so one Ctrl+C may arrive twice.
constexpr long long kRepeatWindowMs = 1000;

long long nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now); // safe in a signal handler
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

extern "C" void onQuitSignal(int signal) {
    const long long now = nowMs();
    if (received == 0) {
        received = signal;
        firstAtMs = now;
        return;
    }
    if (now - firstAtMs < kRepeatWindowMs) return;
    // A second request: the default action ends the process (the signal is blocked while this
    // handler runs, so it is delivered as the handler returns).
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void catchQuitSignals() {
#ifndef __EMSCRIPTEN__
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT); // one handler at a time, whichever of the two came
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

int quitSignal() {
    return received;
}

} // namespace engine
