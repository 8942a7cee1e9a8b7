#pragma once
// Calendar time (UTC and the machine's local time) from one clock that tests can pin.
#include <chrono>
#include <optional>

namespace engine {

class CalendarClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Now in UTC (the pinned time when one is set).
    static TimePoint utcNow();
    // Offset of local time from UTC at the given instant, from the machine's time zone unless a
    // test pinned one.
    static std::chrono::seconds localOffset(TimePoint at);
    // Now as local wall-clock time, expressed as a time point whose fields read as local time.
    static TimePoint localNow() { return utcNow() + localOffset(utcNow()); }

    static void pin(TimePoint utc);
    static void advance(std::chrono::system_clock::duration by);
    static void unpin();
    static void pinLocalOffset(std::optional<std::chrono::seconds> offset);
};

} // namespace engine
