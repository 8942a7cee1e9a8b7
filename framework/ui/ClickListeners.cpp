/*
 * Raises EventDoubleClick when a click lands before the countdown started by the previous one has
 * run out.
 */
#include "framework/ui/ClickListeners.h"

#include "platform/scene/Time.h"

namespace Vornkit {

void DoubleClickListener::update() {
    if (ClickDelayRemained > 0.f) ClickDelayRemained -= engine::Time::deltaTime();
}

void DoubleClickListener::onPointerClick(engine::PointerEventData&) {
    ++ClickCount;
    if (ClickCount > 1 && ClickDelayRemained > 0.f) {
        EventDoubleClick.invoke();
        // Resetting both makes a third quick click begin a new pair.
        ClickDelayRemained = -1.f;
        ClickCount = 0;
    } else {
        ClickDelayRemained = ClickDelay;
    }
}

} // namespace Vornkit
