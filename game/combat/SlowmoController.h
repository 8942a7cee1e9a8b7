#pragma once
// Slow motion of strong hits: a hit drops the time scale to slowTimeScale; for slowTimeTimer
// milliseconds of real time after the latest one the scale recovers by a fraction per frame.
#include "platform/core/Engine.h"
#include "platform/scene/Component.h"

class SlowmoController : public engine::Component {
  public:
    static inline engine::PerEngine<engine::Ref<SlowmoController>> main;
    // Suspended while a skill drives the time scale itself.
    static inline engine::PerEngine<bool> isDisable{false};

    bool slowmoEnabled = true;
    float slowTimeScale = 0.3f;
    std::int32_t slowTimeTimer = 600; // ms of real time
    float slowTimeReturnTime = 0.05f; // fraction regained per frame
    double lastUsing = 0;             // real time of the latest slow motion
    int slowmoCount = 0;              // slow motions begun (tests and the developer overlay read it)

    void MakeSlowmo();

    void onAdded() override; // publishes main

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    bool recovering_ = false;
};
