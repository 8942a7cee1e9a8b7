#pragma once
// The legacy clip player for simple object and UI motions: plays one named clip at a time on the
// object's transforms (see LegacyClip), stops, and tells whether it is playing. Advances in
// update() on scaled time, or on real time with useUnscaledTime (UI that moves while paused).
#include "platform/animation/LegacyClip.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LegacyAnimation : public Cloneable<LegacyAnimation> {
  public:
    // Names of the clips this player may play (from the animation library).
    std::vector<std::string> clips;
    // Clip started when the object is enabled ("" for none).
    std::string playAutomatically;
    bool useUnscaledTime = false;

    // Starts a clip from its beginning; false (with a warning) when it is not known or not listed.
    bool play(std::string_view clipName);
    // Plays the default clip: playAutomatically, else the first listed clip.
    bool play();
    // Stops playing and leaves the transforms where they are.
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(std::string_view clipName) const;
    // Seconds into the playing clip.
    float time() const { return time_; }
    // Advances the playing clip by dt seconds and writes its values (update() calls it).
    void step(float dt);

    void onEnable() override;
    void update() override;

  private:
    void apply(float t);
    std::shared_ptr<const LegacyClip> playing_;
    float time_ = 0.f;
};

} // namespace engine
