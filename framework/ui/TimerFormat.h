#pragma once
// Short countdown texts from second counts ("1h 5m", "01h 05m 09s", "01:05:09"). The unit letters
// (days, hours, minutes, seconds) are process-wide and follow the language ("SID_TIME_FORMAT").
#include "platform/core/Engine.h"

#include <array>
#include <string>
#include <vector>

namespace Vornkit {

class TimerFormat {
  public:
    using Units = std::array<std::string, 4>;
    static inline engine::PerEngine<Units> TimeIds{
        Units{"d", "h", "m", "s"}}; // each engine's (the locale sets them)

    // The largest non-zero unit only: "1h" (zero gives "0s").
    static std::string OneDigitTime(double Seconds);
    // The two largest units from the first non-zero one: "1h 5m".
    static std::string ShortTime_ZeroesFree(double Seconds);
    // The same pair with two-digit numbers: "01h 05m".
    static std::string ShortTime(double seconds);
    static std::string ShortTime(double seconds, const Units& timePostfixes);
    // Hours, minutes and seconds, with days in front when there are any: "01h 05m 09s".
    static std::string LongTime(double seconds);
    static std::string LongTime(double seconds, const Units& timePostfixes);
    // Colon-separated two-digit fields: "01:05:09", "00:09".
    static std::string TimeWithoutLocale(double seconds);
    // Takes the first four units when at least four are given; otherwise keeps the current ones.
    static void SetTimePostfixes(const std::vector<std::string>& newTimeIds);
};

} // namespace Vornkit
