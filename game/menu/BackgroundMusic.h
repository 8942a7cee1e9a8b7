#pragma once
// Background music: when it starts, the sound source on its object plays one of `sounds` chosen
// at random (looping is the source's own setting).
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

#include <vector>

class BackgroundMusic : public engine::Component {
  public:
    std::vector<engine::AudioClipPtr> sounds;
    void start() override;
};
