#pragma once
// Reads the rate-us postponement date the menu stores ("RateUsNext"): the decimal text of a
// 64-bit binary date whose low 62 bits are 100-ns ticks since 0001-01-01 of the UTC instant.
#include <string_view>

class RateUsClock {
  public:
    // True when the key is absent or unreadable (the earliest date) or the stored instant lies
    // before the calendar clock's now.
    static bool nowIsAfter(std::string_view key);
    // Ticks of the calendar clock's current UTC instant.
    static long long nowTicks();
};
