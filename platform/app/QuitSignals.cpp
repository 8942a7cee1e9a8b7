#include "platform/app/QuitSignals.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void onQuitSignal(int signal) {
    received = signal;
    // The next one is not waited for: the default action ends the process.
    std::signal(signal, SIG_DFL);
}

} // namespace

void catchQuitSignals() {
#ifndef __EMSCRIPTEN__
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

int quitSignal() {
    return received;
}

} // namespace engine
