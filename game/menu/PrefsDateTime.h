#pragma once
// Dates and durations in the preference store. A date is kept as the decimal text of a signed
// 64-bit binary date: the low 62 bits hold 100-ns ticks since 0001-01-01 00:00, the top two bits
// its kind (01 UTC, 10 local, 00 unspecified). A local date holds the ticks of its UTC instant
// with the local kind bits, so it reads back in the machine's local time of the day it is read.
// A duration is kept as the decimal text of its tick count.
#include "framework/core/DateTime.h"

#include <chrono>
#include <cstdint>
#include <ratio>
#include <string_view>

class PrefsDateTime {
  public:
    using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    // The stored date, or defaultValue when the key is absent or its text is not a binary date.
    static Vornkit::DateTime GetDateTime(std::string_view key, Vornkit::DateTime defaultValue);
    static void SetDateTime(std::string_view key, Vornkit::DateTime value);
    // The stored duration, or defaultValue when the key is absent or its text is not a number.
    static TimeSpan GetTimeSpan(std::string_view key, TimeSpan defaultValue);
    static void SetTimeSpan(std::string_view key, TimeSpan value);

    // The binary form of a date and back (a local date goes through its UTC instant).
    static std::int64_t toBinary(Vornkit::DateTime value);
    static Vornkit::DateTime fromBinary(std::int64_t binary);
};
