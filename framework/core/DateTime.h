#pragma once
// A calendar date-time as the framework stores it: 100-nanosecond ticks since 0001-01-01 00:00
// of its own wall clock, and whether that wall clock is UTC, the machine's local time or
// unspecified (the minimal date-time is unspecified). Stored records write it as ISO 8601 text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vornkit {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    // Ticks of 9999-12-31 23:59:59.9999999, the largest representable moment.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;

    static DateTime MinValue() { return {}; }
    // Now in UTC, from the engine's calendar clock.
    static DateTime UtcNow();
    // Now as the machine's local time.
    static DateTime Now();
    // A moment from its calendar fields; fields out of range give nothing.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                             std::int64_t fractionTicks = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    bool IsMinValue() const { return Ticks == 0; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((Ticks % TicksPerDay) / (3600 * TicksPerSecond)); }
    int Minute() const { return static_cast<int>((Ticks % (3600 * TicksPerSecond)) / (60 * TicksPerSecond)); }
    int Second() const { return static_cast<int>((Ticks % (60 * TicksPerSecond)) / TicksPerSecond); }
    // Midnight of the same calendar day, same kind.
    DateTime Date() const { return {Ticks - Ticks % TicksPerDay, Kind}; }
    // Moved by a number of seconds (clamped to the representable range).
    DateTime AddSeconds(double seconds) const;
    // The same moment in UTC (local times use the machine's offset; others are taken as they are).
    DateTime ToUniversalTime() const;

    // Seconds from `other` to this, from the wall-clock ticks (kinds are not compared).
    double SecondsSince(const DateTime& other) const {
        return static_cast<double>(Ticks - other.Ticks) / static_cast<double>(TicksPerSecond);
    }

    // ISO 8601: "yyyy-MM-ddTHH:mm:ss" with up to seven fractional digits (trailing zeros
    // dropped), then "Z" for UTC, the offset "+hh:mm" for local time, nothing when unspecified.
    std::string ToIso8601() const;
    // Reads the form above (an offset is converted to the machine's local time). Nothing for
    // any other text.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    // "MM/dd/yyyy HH:mm" or, with seconds, "MM/dd/yyyy HH:mm:ss" (culture-neutral).
    std::string Format(bool withSeconds) const;
    // Exact parse of one of the two forms above; nothing when the text does not match.
    static std::optional<DateTime> ParseExact(std::string_view text, bool withSeconds);

    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a.Ticks == b.Ticks && a.Kind == b.Kind;
    }
};

} // namespace Vornkit
