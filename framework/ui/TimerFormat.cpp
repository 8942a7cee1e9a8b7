/*
 * Turns a count of seconds into short display texts. Each formatter first splits the count into
 * days, hours, minutes and seconds, then picks fields and joins them with unit strings or colons.
 * The overloads without a unit argument read the shared TimeIds, so a call to SetTimePostfixes
 * changes what later calls print.
 */
#include "framework/ui/TimerFormat.h"

#include <cstdio>

namespace Vornkit {
namespace {

struct Parts {
    long long days, hours, minutes, seconds;
};

// The fraction is dropped, so 59.9 counts as 59. For 93784 the fields are 1, 2, 3 and 4.
Parts split(double seconds) {
    long long total = static_cast<long long>(seconds);
    return {total / 86400, (total / 3600) % 24, (total / 60) % 60, total % 60};
}

std::string d2(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

// The pair of units used by the short forms, starting at the first non-zero one.
void pickPair(const Parts& p, int& first) {
    // Stops at minutes so that the callers' first + 1 stays inside the four fields: 45 seconds
    // gives "00m 45s" in ShortTime.
    first = p.days > 0 ? 0 : p.hours > 0 ? 1 : 2;
}

} // namespace

std::string TimerFormat::OneDigitTime(double Seconds) {
    Parts p = split(Seconds);
    const long long v[4] = {p.days, p.hours, p.minutes, p.seconds};
    for (int i = 0; i < 4; ++i)
        if (v[i] != 0) return std::to_string(v[i]) + TimeIds.value()[i];
    return "0" + TimeIds.value()[3];
}

std::string TimerFormat::ShortTime_ZeroesFree(double Seconds) {
    Parts p = split(Seconds);
    const long long v[4] = {p.days, p.hours, p.minutes, p.seconds};
    int f;
    pickPair(p, f);
    return std::to_string(v[f]) + TimeIds.value()[f] + " " + std::to_string(v[f + 1]) +
           TimeIds.value()[f + 1];
}

std::string TimerFormat::ShortTime(double seconds) {
    return ShortTime(seconds, TimeIds);
}

std::string TimerFormat::ShortTime(double seconds, const Units& u) {
    Parts p = split(seconds);
    const long long v[4] = {p.days, p.hours, p.minutes, p.seconds};
    int f;
    pickPair(p, f);
    return d2(v[f]) + u[f] + " " + d2(v[f + 1]) + u[f + 1];
}

std::string TimerFormat::LongTime(double seconds) {
    return LongTime(seconds, TimeIds);
}

std::string TimerFormat::LongTime(double seconds, const Units& u) {
    Parts p = split(seconds);
    std::string hms = d2(p.hours) + u[1] + " " + d2(p.minutes) + u[2] + " " + d2(p.seconds) + u[3];
    // Hours and minutes stay even when zero: 9 seconds gives "00h 00m 09s".
    return p.days > 0 ? d2(p.days) + u[0] + " " + hms : hms;
}

std::string TimerFormat::TimeWithoutLocale(double seconds) {
    Parts p = split(seconds);
    std::string ms = d2(p.minutes) + ":" + d2(p.seconds);
    if (p.days > 0) return d2(p.days) + ":" + d2(p.hours) + ":" + ms;
    if (p.hours > 0) return d2(p.hours) + ":" + ms;
    return ms;
}

void TimerFormat::SetTimePostfixes(const std::vector<std::string>& newTimeIds) {
    // A shorter list is ignored as a whole, so it cannot replace only some of the units.
    if (newTimeIds.size() < 4) return;
    for (int i = 0; i < 4; ++i)
        TimeIds.value()[i] = newTimeIds[i];
}

} // namespace Vornkit
