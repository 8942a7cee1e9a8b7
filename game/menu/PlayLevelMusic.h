#pragma once
// The level's repeating sound: for as long as the object exists, `mysou` starts again from the
// beginning every 2 s of game time, whatever the length of its clip.
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

class PlayLevelMusic : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> mysou;
    void start() override;

  private:
    engine::Task<> repeat();
};
