/*
 * Turns dates and durations into decimal text for the preference store and back. A date is packed
 * into one 64-bit number, ticks below and kind above; local dates pass through their UTC instant
 * on the way in and get the local offset added on the way out. Both getters read through one
 * helper that yields nothing for an absent or malformed entry, and the caller's default then takes
 * its place.
 */
#include "game/menu/PrefsDateTime.h"

#include "platform/core/CalendarClock.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <charconv>
#include <optional>
#include <string>

using Vornkit::DateTime;
using Vornkit::DateTimeKind;

namespace {

constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t kUtcBits = std::uint64_t{1} << 62;
constexpr std::uint64_t kLocalBits = std::uint64_t{2} << 62;
constexpr std::int64_t kTicksToUnixEpoch = 621'355'968'000'000'000LL;

// Negative ticks would set the top bits once cast to unsigned and corrupt the kind, so they become
// 0.
std::int64_t clampTicks(std::int64_t t) {
    return t < 0 ? 0 : (t > DateTime::MaxTicks ? DateTime::MaxTicks : t);
}

// Local offset, in ticks, at the UTC instant `utcTicks`.
std::int64_t localOffsetTicks(std::int64_t utcTicks) {
    auto sinceEpoch = std::chrono::microseconds((utcTicks - kTicksToUnixEpoch) / 10);
    engine::CalendarClock::TimePoint at{
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch)};
    return std::chrono::duration_cast<std::chrono::seconds>(engine::CalendarClock::localOffset(at)).count() *
           DateTime::TicksPerSecond;
}

// The UTC instant of a local wall-clock time: the offset is looked up at the instant itself, so
// dates near a clock change keep their moment.
std::int64_t utcTicksOfLocal(std::int64_t localTicks) {
    // The first lookup treats the local time as UTC and may land on the wrong side of a clock
    // change; the second uses the guess. If the offset goes from +1 h to +2 h at 01:00 UTC, local
    // 01:30 first gets +2 h, so the guess is 23:30 UTC the day before; the offset there is +1 h,
    // which gives 00:30 UTC.
    std::int64_t guess = localTicks - localOffsetTicks(localTicks);
    return clampTicks(localTicks - localOffsetTicks(guess));
}

// The whole text as a signed 64-bit number; nothing for anything else.
std::optional<std::int64_t> parseWhole(const std::string& text) {
    std::int64_t value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text such as "12x" parses as 12 but stops short of the end, so it is refused. A leading
    // minus is accepted, which local dates need because their kind bit makes the number negative.
    if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The stored number under `key`; logs and gives nothing when the text is not one.
std::optional<std::int64_t> storedNumber(std::string_view key) {
    if (!engine::Prefs::hasKey(key)) return std::nullopt;
    std::string text = engine::Prefs::getString(key, "");
    std::optional<std::int64_t> value = parseWhole(text);
    if (!value)
        engine::log::warning("PrefsDateTime: \"" + std::string(key) + "\" holds \"" + text +
                             "\", which is not a stored date or duration; using the default");
    return value;
}

} // namespace

std::int64_t PrefsDateTime::toBinary(DateTime value) {
    std::uint64_t ticks = 0, kind = 0;
    switch (value.Kind) {
    case DateTimeKind::Local:
        ticks = static_cast<std::uint64_t>(utcTicksOfLocal(value.Ticks));
        kind = kLocalBits;
        break;
    case DateTimeKind::Utc:
        ticks = static_cast<std::uint64_t>(clampTicks(value.Ticks));
        kind = kUtcBits;
        break;
    case DateTimeKind::Unspecified:
        ticks = static_cast<std::uint64_t>(clampTicks(value.Ticks));
        break;
    }
    return static_cast<std::int64_t>(ticks | kind);
}

DateTime PrefsDateTime::fromBinary(std::int64_t binary) {
    auto bits = static_cast<std::uint64_t>(binary);
    std::int64_t ticks = clampTicks(static_cast<std::int64_t>(bits & kTickMask));
    // The shift works on the unsigned copy, so a local date's top bit comes down as 2 instead of
    // being sign-extended.
    switch (bits >> 62) {
    case 1:
        return {ticks, DateTimeKind::Utc};
    case 2:
        return {clampTicks(ticks + localOffsetTicks(ticks)), DateTimeKind::Local};
    default:
        return {ticks, DateTimeKind::Unspecified};
    }
}

DateTime PrefsDateTime::GetDateTime(std::string_view key, DateTime defaultValue) {
    std::optional<std::int64_t> binary = storedNumber(key);
    return binary ? fromBinary(*binary) : defaultValue;
}

void PrefsDateTime::SetDateTime(std::string_view key, DateTime value) {
    engine::Prefs::setString(key, std::to_string(toBinary(value)));
}

PrefsDateTime::TimeSpan PrefsDateTime::GetTimeSpan(std::string_view key, TimeSpan defaultValue) {
    std::optional<std::int64_t> ticks = storedNumber(key);
    return ticks ? TimeSpan(*ticks) : defaultValue;
}

void PrefsDateTime::SetTimeSpan(std::string_view key, TimeSpan value) {
    engine::Prefs::setString(key, std::to_string(value.count()));
}
