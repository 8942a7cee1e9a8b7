#pragma once
// The listener: the global volume every source is heard at (the menu's sound switch sets it to
// 0 or 1) and a global pause. A component so a scene can carry one on its camera; the volume
// and the pause are global either way.
#include "platform/scene/Component.h"

namespace engine {

class AudioListener : public Cloneable<AudioListener> {
  public:
    // 0..1; 1 at start.
    static float volume();
    static void setVolume(float volume);
    // Pauses every source: nothing is heard and positions keep still until it is lifted.
    static bool pause();
    static void setPause(bool paused);
};

} // namespace engine
