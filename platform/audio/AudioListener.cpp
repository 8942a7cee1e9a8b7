/*
 * Keeps the volume and pause of the current engine and passes changes on to the audio backend. The
 * backend reads them back through listenerGain and listenerPaused when it opens an output or
 * handles a voice.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
struct ListenerState {
    float volume = 1.f;
    bool paused = false;
};
ListenerState& listener() {
    return Engine::current().get<ListenerState>();
}
} // namespace

float AudioListener::volume() {
    return listener().volume;
}

void AudioListener::setVolume(float volume) {
    // Non-finite values become 0 first, because clamp would let a NaN through.
    listener().volume = std::clamp(std::isfinite(volume) ? volume : 0.f, 0.f, 1.f);
    audio::backend::setListenerGain(listener().volume);
}

bool AudioListener::pause() {
    return listener().paused;
}

void AudioListener::setPause(bool paused) {
    // A repeated call ends here, so the backend hears only of changes.
    if (listener().paused == paused) return;
    listener().paused = paused;
    audio::backend::setAllPaused(paused);
}

namespace audio::backend {
bool listenerPaused() {
    return listener().paused;
}
float listenerGain() {
    return listener().volume;
}
} // namespace audio::backend

} // namespace engine
