/*
 * Serves calendar time from the system clock unless the current engine holds a pin. The time and
 * the offset are pinned separately, so unpin() leaves a pinned offset in place.
 */
#include "platform/core/CalendarClock.h"

#include "platform/core/Engine.h"

#include <ctime>

namespace engine {
namespace {
// Each engine's pins (a test's or a replay's calendar).
struct Pins {
    std::optional<CalendarClock::TimePoint> utc;
    std::optional<std::chrono::seconds> offset;
};
Pins& pins() {
    return Engine::current().get<Pins>();
}
} // namespace

CalendarClock::TimePoint CalendarClock::utcNow() {
    return pins().utc ? *pins().utc : std::chrono::system_clock::now();
}

std::chrono::seconds CalendarClock::localOffset(TimePoint at) {
    if (pins().offset) return *pins().offset;
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

void CalendarClock::pin(TimePoint utc) {
    pins().utc = utc;
}
void CalendarClock::advance(std::chrono::system_clock::duration by) {
    // Always leaves the clock pinned: advancing an unpinned clock by an hour at 10:00 freezes it
    // at 11:00.
    pins().utc = utcNow() + by;
}
void CalendarClock::unpin() {
    pins().utc.reset();
}
void CalendarClock::pinLocalOffset(std::optional<std::chrono::seconds> offset) {
    pins().offset = offset;
}

} // namespace engine
