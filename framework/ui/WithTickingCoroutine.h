#pragma once
// Base for components that need a repeating tick: after an initial delay, TickRoutine() runs
// every TickDeltaTimeInSec seconds of scaled time until the tick is switched off.
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

namespace Vornkit {

class WithTickingCoroutine : public engine::Component {
  public:
    float InitialDelayTimeInSec = 0.f;
    float TickDeltaTimeInSec = 1.f;
    bool bTickCoroutineIsRunning = false;
    engine::Coroutine TickCoroutineHandle;

  protected:
    // Starts (bRun) or stops the tick; starting twice logs "Coroutine is already running!".
    void ToggleTickCoroutine(bool bRun, float InitialDelayInSec);
    virtual void TickRoutine() {}

  private:
    engine::Task<> TickLoop();
    double TickDelta = 1.0;
    bool hasRoutine_ = false;
};

} // namespace Vornkit
