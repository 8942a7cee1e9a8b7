// Date texts: the ISO 8601 form of records and the two fixed time-stamp forms. Anything that
// parses formats back to a text that parses to the same moment.
#include "FuzzSupport.h"
#include "framework/core/DateTime.h"
#include "platform/core/CalendarClock.h"

#include <chrono>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::CalendarClock::pinLocalOffset(std::chrono::hours(3));
    auto input = fuzz::text(data, size);
    if (auto iso = Vornkit::DateTime::ParseIso8601(input)) {
        auto again = Vornkit::DateTime::ParseIso8601(iso->ToIso8601());
        fuzz::require(again && *again == *iso, "ISO 8601 round trip");
    }
    for (bool seconds : {false, true}) {
        if (auto stamp = Vornkit::DateTime::ParseExact(input, seconds)) {
            fuzz::require(stamp->Format(seconds) == input, "time stamps have one form");
            fuzz::require(Vornkit::DateTime::ParseExact(stamp->Format(seconds), seconds) == stamp,
                          "time stamp round trip");
        }
    }
    return 0;
}
