#pragma once
// The boot scene's loading screen: drives the loading bar while the advertising adapter gets
// ready, then announces that loading is complete.
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"
#include "platform/ui/Slider.h"

class LoadingGameMode : public engine::Component {
  public:
    // The loading bar.
    engine::Ref<engine::Slider> m_progressSlider;
    // Fired once when the loading sequence has finished.
    engine::Event<LoadingGameMode&> EventOnLoadComplete;

    // Runs the loading sequence; completes once EventOnLoadComplete has been fired.
    engine::Task<> LoadTask();
    // Animates the bar: 100 steps of 0.01 every 0.01 s of scaled time.
    engine::Task<> FakeLoadingSliderRoutine();
    // Starts the loading sequence again without waiting for it.
    void LoadPlease();

  private:
    void setBar(float value);
    float bar() const;
};
