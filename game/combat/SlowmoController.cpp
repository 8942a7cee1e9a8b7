#include "game/combat/SlowmoController.h"

#include "platform/scene/Time.h"

#include <algorithm>

void SlowmoController::onAdded() {
    main = this;
}

void SlowmoController::awake() {
    lastUsing = engine::Time::realtimeSinceStartup();
}

void SlowmoController::onDestroy() {
    if (main.get() == this) main.reset();
}

void SlowmoController::MakeSlowmo() {
    if (isDisable || !slowmoEnabled) return;
    lastUsing = engine::Time::realtimeSinceStartup();
    ++slowmoCount;
    engine::Time::setTimeScale(slowTimeScale);
    recovering_ = true;
}

void SlowmoController::update() {
    if (isDisable) return;
    double sinceMs = (engine::Time::realtimeSinceStartup() - lastUsing) * 1000.0;
    if (sinceMs < slowTimeTimer) {
        float s = engine::Time::timeScale();
        engine::Time::setTimeScale(std::clamp(s + (1.f - s) * slowTimeReturnTime, 0.f, 1.f));
    } else if (recovering_) {
        // The per-frame recovery only approaches normal speed; at the end of the window the game
        // returns to it, so that a slow motion never leaves the game slightly slowed for good.
        recovering_ = false;
        engine::Time::setTimeScale(1.f);
    }
}
