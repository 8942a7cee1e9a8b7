#pragma once
// The skill button's attention animation: a soft pulse of the button's scale in real time
// (it also runs while the game is paused). Play() keeps it going, Stop() puts the button back.
#include "platform/scene/Component.h"

class SkillAttention : public engine::Component {
  public:
    float amplitude = 0.1f; // scale added at the top of a pulse
    float period = 0.8f;    // seconds of one pulse

    // Starts the pulse unless it is playing already.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

    void update() override;

  private:
    bool playing_ = false;
    float t_ = 0;
};
