/*
 * Answers from the system clock and the machine's time zone unless a pinned value replaces them;
 * time and offset are pinned independently.
 */
#include "platform/core/CalendarClock.h"

#include <ctime>

namespace engine {
namespace {
std::optional<CalendarClock::TimePoint> g_pinned;
std::optional<std::chrono::seconds> g_offset;
} // namespace

CalendarClock::TimePoint CalendarClock::utcNow() {
    return g_pinned ? *g_pinned : std::chrono::system_clock::now();
}

std::chrono::seconds CalendarClock::localOffset(TimePoint at) {
    if (g_offset) return *g_offset;
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    // Seconds east of UTC, with daylight saving at that instant included: UTC+2 gives 7200.
    return std::chrono::seconds(local.tm_gmtoff);
}

void CalendarClock::pin(TimePoint utc) {
    g_pinned = utc;
}
void CalendarClock::advance(std::chrono::system_clock::duration by) {
    // On an unpinned clock this also pins it, so time stands still afterwards.
    g_pinned = utcNow() + by;
}
void CalendarClock::unpin() {
    g_pinned.reset();
}
void CalendarClock::pinLocalOffset(std::optional<std::chrono::seconds> offset) {
    g_offset = offset;
}

} // namespace engine
