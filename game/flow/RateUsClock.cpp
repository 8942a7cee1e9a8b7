/*
 * Compares a stored binary date with the current UTC time, both in 100-ns ticks; a missing or
 * malformed date counts as already past.
 */
#include "game/flow/RateUsClock.h"

#include "platform/core/CalendarClock.h"
#include "platform/prefs/Prefs.h"

#include <charconv>
#include <chrono>
#include <string>

namespace {
constexpr long long kTicksToUnixEpoch = 621355968000000000LL;
constexpr unsigned long long kTickBits = (1ULL << 62) - 1;
} // namespace

long long RateUsClock::nowTicks() {
    auto since = engine::CalendarClock::utcNow().time_since_epoch();
    long long micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    return kTicksToUnixEpoch + micros * 10;
}

bool RateUsClock::nowIsAfter(std::string_view key) {
    if (!engine::Prefs::hasKey(key)) return true;
    std::string text = engine::Prefs::getString(key, "");
    long long raw = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), raw);
    // A partial parse is rejected too: "12x" stops at the x, so the answer is true.
    if (err != std::errc() || end != text.data() + text.size()) return true;
    // Masking as unsigned drops the top two bits, which can make the stored number negative.
    long long ticks = static_cast<long long>(static_cast<unsigned long long>(raw) & kTickBits);
    return nowTicks() > ticks;
}
