/*
 * Converts between 100-nanosecond tick counts, calendar fields and two text forms. Clock readings
 * are rebased from 1970 to year 1; both parsers collect fields with digits and literal and leave
 * the calendar checks to FromParts, where fields become ticks. Conversions between local time and
 * UTC take the machine's offset from offsetTicks, which expects UTC ticks, so their results depend
 * on the machine's time zone.
 */
#include "framework/core/DateTime.h"

#include "platform/core/CalendarClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace Vornkit {
namespace {

using namespace std::chrono;
using engine::CalendarClock;

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 719'162;
constexpr std::int64_t kUnixEpochTicks = kUnixEpochDays * DateTime::TicksPerDay;

// Needs ticks of 0 or more, as the division truncates toward zero. Ticks 0 becomes day -719162
// from 1970, which is 0001-01-01.
year_month_day civil(std::int64_t ticks) {
    auto days = sys_days{} + std::chrono::days{ticks / DateTime::TicksPerDay - kUnixEpochDays};
    return year_month_day{days};
}

DateTime fromTimePoint(CalendarClock::TimePoint tp, DateTimeKind kind) {
    auto since = duration_cast<nanoseconds>(tp.time_since_epoch()).count() / 100;
    return {kUnixEpochTicks + since, kind};
}

std::int64_t offsetTicks(std::int64_t utcTicks) {
    // The clock's time points span about 1678 … 2261; moments outside use the nearest edge's offset.
    constexpr std::int64_t kLimit = 9'000'000'000; // seconds either side of 1970
    // A signed 64-bit count of nanoseconds runs out near 9.22 billion seconds. Clamping to 9
    // billion first keeps the duration_cast below from overflowing on a clock that counts
    // nanoseconds.
    std::int64_t sec = std::clamp((utcTicks - kUnixEpochTicks) / DateTime::TicksPerSecond, -kLimit, kLimit);
    auto tp = CalendarClock::TimePoint{} + duration_cast<system_clock::duration>(seconds{sec});
    return CalendarClock::localOffset(tp).count() * DateTime::TicksPerSecond;
}

// Reads exactly `n` decimal digits at `pos`.
bool digits(std::string_view text, std::size_t& pos, int n, int& out) {
    // pos advances only on success, while out may hold a partial number after a failure. Signs and
    // spaces are refused.
    if (pos + static_cast<std::size_t>(n) > text.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += n;
    return true;
}

bool literal(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

} // namespace

DateTime DateTime::UtcNow() {
    return fromTimePoint(CalendarClock::utcNow(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    DateTime utc = UtcNow();
    return {utc.Ticks + offsetTicks(utc.Ticks), DateTimeKind::Local};
}

std::optional<DateTime> DateTime::FromParts(int y, int mo, int d, int h, int mi, int s, std::int64_t fraction,
                                            DateTimeKind kind) {
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() catches days the month lacks: 2023-02-29 gives nothing, 2024-02-29 passes.
    if (y < 1 || y > 9999 || mo < 1 || d < 1 || !ymd.ok()) return std::nullopt;
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || fraction < 0 || fraction >= TicksPerSecond)
        return std::nullopt;
    std::int64_t days = sys_days{ymd}.time_since_epoch().count() + kUnixEpochDays;
    // For 1970-01-01 00:00:01, days is 719162 and the sum is 621,355,968,010,000,000 ticks.
    std::int64_t ticks =
        days * TicksPerDay + (static_cast<std::int64_t>(h) * 3600 + mi * 60 + s) * TicksPerSecond + fraction;
    return DateTime{ticks, kind};
}

int DateTime::Year() const {
    return static_cast<int>(civil(Ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(civil(Ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(civil(Ticks).day()));
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Summed as a double so that a huge step can be clamped below instead of overflowing an
    // integer. Around present-day dates a double resolves steps of 128 ticks, or 12.8
    // microseconds.
    double moved = static_cast<double>(Ticks) + std::round(seconds * static_cast<double>(TicksPerSecond));
    if (!(moved >= 0)) moved = 0; // also catches NaN
    if (moved > static_cast<double>(MaxTicks)) return {MaxTicks, Kind};
    return {static_cast<std::int64_t>(moved), Kind};
}

DateTime DateTime::ToUniversalTime() const {
    // Unspecified ticks are relabelled as UTC without a shift.
    if (Kind != DateTimeKind::Local) return {Ticks, DateTimeKind::Utc};
    // The offset of the local wall-clock moment; looked up at the moment taken as UTC, which
    // differs from the exact one only within an hour of a clock change.
    std::int64_t t = Ticks - offsetTicks(Ticks);
    // Near either end the offset can carry the result out of range: local tick 0 at +02:00 would
    // be negative and becomes 0.
    return {t < 0 ? 0 : (t > MaxTicks ? MaxTicks : t), DateTimeKind::Utc};
}

std::string DateTime::ToIso8601() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    std::string out = buf;
    // A fraction of 2,500,000 prints as ".2500000" and is cut to ".25". Being non-zero, it stops
    // the trimming loop before the dot; a zero fraction writes nothing.
    if (std::int64_t fraction = Ticks % TicksPerSecond) {
        std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(fraction));
        std::string f = buf;
        while (f.back() == '0')
            f.pop_back();
        out += f;
    }
    if (Kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (Kind == DateTimeKind::Local) {
        std::int64_t offsetMinutes = offsetTicks(ToUniversalTime().Ticks) / (60 * TicksPerSecond);
        // The sign is split off first because / and % would otherwise both carry it: -330 minutes
        // prints as "-05:30".
        char sign = offsetMinutes < 0 ? '-' : '+';
        if (offsetMinutes < 0) offsetMinutes = -offsetMinutes;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, static_cast<int>(offsetMinutes / 60),
                      static_cast<int>(offsetMinutes % 60));
        out += buf;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    std::size_t pos = 0;
    int y, mo, d, h, mi, s;
    if (!digits(text, pos, 4, y) || !literal(text, pos, '-') || !digits(text, pos, 2, mo) ||
        !literal(text, pos, '-') || !digits(text, pos, 2, d) || !literal(text, pos, 'T') ||
        !digits(text, pos, 2, h) || !literal(text, pos, ':') || !digits(text, pos, 2, mi) ||
        !literal(text, pos, ':') || !digits(text, pos, 2, s))
        return std::nullopt;
    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int n = 0;
        std::int64_t scale = TicksPerSecond;
        // Each digit is worth a tenth of the one before: ".25" adds 2,000,000 and 500,000 ticks.
        // An eighth digit stays unread and fails the end-of-text check below.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && n < 7) {
            scale /= 10;
            fraction += (text[pos] - '0') * scale;
            ++pos, ++n;
        }
        if (n == 0) return std::nullopt;
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offset = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
        kind = DateTimeKind::Utc;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int oh, om;
        if (!digits(text, pos, 2, oh) || !literal(text, pos, ':') || !digits(text, pos, 2, om) || oh > 14 ||
            om > 59)
            return std::nullopt;
        // The sign covers hours and minutes alike. A time of 12:00 with "-05:30" has an offset of
        // -19,800 s, and subtracting it below gives 17:30 UTC.
        offset = sign * (oh * 3600LL + om * 60LL) * TicksPerSecond;
        kind = DateTimeKind::Local;
    }
    if (pos != text.size()) return std::nullopt;
    auto parsed = FromParts(y, mo, d, h, mi, s, fraction, kind);
    if (!parsed) return std::nullopt;
    if (kind == DateTimeKind::Local) {
        // An explicit offset names an instant; keep it as the machine's local wall clock.
        std::int64_t utc = parsed->Ticks - offset;
        // A valid date can leave the range once its offset is removed, such as
        // 0001-01-01T00:00:00+01:00. Unlike ToUniversalTime, parsing refuses it instead of
        // clamping.
        if (utc < 0 || utc > MaxTicks) return std::nullopt;
        std::int64_t local = utc + offsetTicks(utc);
        if (local < 0 || local > MaxTicks) return std::nullopt;
        parsed->Ticks = local;
    }
    return parsed;
}

std::string DateTime::Format(bool withSeconds) const {
    char buf[32];
    if (withSeconds)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", Month(), Day(), Year(), Hour(),
                      Minute(), Second());
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", Month(), Day(), Year(), Hour(), Minute());
    return buf;
}

// Widths are fixed, so "1/2/2024 03:04" is refused. The result is of unspecified kind, so parsing
// what Format wrote for a UTC or local time does not restore the kind.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, bool withSeconds) {
    std::size_t pos = 0;
    int mo, d, y, h, mi, s = 0;
    if (!digits(text, pos, 2, mo) || !literal(text, pos, '/') || !digits(text, pos, 2, d) ||
        !literal(text, pos, '/') || !digits(text, pos, 4, y) || !literal(text, pos, ' ') ||
        !digits(text, pos, 2, h) || !literal(text, pos, ':') || !digits(text, pos, 2, mi))
        return std::nullopt;
    if (withSeconds && (!literal(text, pos, ':') || !digits(text, pos, 2, s))) return std::nullopt;
    // Also refuses text with seconds when withSeconds is false, since a part such as ":05" is left
    // over.
    if (pos != text.size()) return std::nullopt;
    return FromParts(y, mo, d, h, mi, s);
}

} // namespace Vornkit
