// Dates and durations in the preference store: the stored text is the binary date form (kind in
// the top two bits), local dates keep their instant across a change of the local offset, and a
// missing or unreadable entry gives the caller's default.
#include "MenuFixture.h"

#include "game/flow/RateUsClock.h"
#include "game/menu/PrefsDateTime.h"
#include "platform/core/CalendarClock.h"
#include "platform/prefs/Prefs.h"

#include <chrono>
#include <cstdint>
#include <string>

using menutest::MenuFixture;
using Vornkit::DateTime;
using Vornkit::DateTimeKind;
using namespace std::chrono;

namespace {
using Dates = MenuFixture;

// Ticks since 0001-01-01 of a calendar moment, worked out independently of DateTime.
std::int64_t ticksOf(year_month_day day, hours h) {
    auto days = (sys_days{day} - sys_days{year{1} / 1 / 1}).count();
    return (static_cast<std::int64_t>(days) * 86400 + h.count() * 3600) * 10'000'000LL;
}
} // namespace

TEST_F(Dates, StoredTextIsTheBinaryDateWithItsKind) {
    engine::CalendarClock::pinLocalOffset(hours{3});
    const std::int64_t noonUtc = ticksOf(year{2026} / 6 / 1, hours{12});
    const std::uint64_t utcBits = std::uint64_t{1} << 62, localBits = std::uint64_t{2} << 62;
    struct Case {
        DateTime value;
        std::int64_t expected;
    } cases[] = {
        {{noonUtc, DateTimeKind::Utc},
         static_cast<std::int64_t>(static_cast<std::uint64_t>(noonUtc) | utcBits)},
        {{noonUtc, DateTimeKind::Unspecified}, noonUtc},
        // 15:00 local at +3 h is the 12:00 UTC instant, stored with the local bits (negative).
        {{noonUtc + 3 * 3600 * DateTime::TicksPerSecond, DateTimeKind::Local},
         static_cast<std::int64_t>(static_cast<std::uint64_t>(noonUtc) | localBits)},
        {DateTime::MinValue(), 0},
    };
    for (const Case& c : cases) {
        PrefsDateTime::SetDateTime("When", c.value);
        EXPECT_EQ(engine::Prefs::getString("When", ""), std::to_string(c.expected)) << c.value.Ticks;
        EXPECT_EQ(PrefsDateTime::GetDateTime("When", DateTime{1, DateTimeKind::Utc}), c.value)
            << c.value.Ticks;
    }
    PrefsDateTime::SetDateTime("When", cases[2].value);
    EXPECT_EQ(engine::Prefs::getString("When", "")[0], '-');
}

TEST_F(Dates, LocalDateComesBackInTheLocalTimeOfTheReader) {
    engine::CalendarClock::pin(sys_days{year{2026} / 6 / 1} + hours{12});
    engine::CalendarClock::pinLocalOffset(hours{3});
    DateTime now = DateTime::Now(); // 15:00 local
    DateTime instant = now.ToUniversalTime();
    PrefsDateTime::SetDateTime("When", now);
    engine::CalendarClock::pinLocalOffset(hours{-5}); // the player travelled
    DateTime back = PrefsDateTime::GetDateTime("When", DateTime::MinValue());
    EXPECT_EQ(back.Kind, DateTimeKind::Local);
    EXPECT_EQ(back.Hour(), 7); // the same instant, 12:00 UTC, at -5 h
    EXPECT_EQ(back.ToUniversalTime(), instant);
}

TEST_F(Dates, MissingOrUnreadableEntriesGiveTheDefault) {
    const DateTime fallback{ticksOf(year{2020} / 1 / 1, hours{0}), DateTimeKind::Utc};
    EXPECT_EQ(PrefsDateTime::GetDateTime("Nothing", fallback), fallback);
    EXPECT_EQ(PrefsDateTime::GetTimeSpan("Nothing", PrefsDateTime::TimeSpan(42)).count(), 42);
    EXPECT_TRUE(log.entries().empty());
    for (const char* text : {"", "soon", "12x", "99999999999999999999"}) {
        engine::Prefs::setString("When", text);
        log.clear();
        EXPECT_EQ(PrefsDateTime::GetDateTime("When", fallback), fallback) << text;
        EXPECT_EQ(PrefsDateTime::GetTimeSpan("When", PrefsDateTime::TimeSpan(7)).count(), 7) << text;
        EXPECT_EQ(log.entries().size(), 2u) << text;
    }
}

TEST_F(Dates, DurationsKeepTheirTickCount) {
    for (auto span : {PrefsDateTime::TimeSpan(0), duration_cast<PrefsDateTime::TimeSpan>(hours{72}),
                      PrefsDateTime::TimeSpan(-15)}) {
        PrefsDateTime::SetTimeSpan("Wait", span);
        EXPECT_EQ(engine::Prefs::getString("Wait", ""), std::to_string(span.count()));
        EXPECT_EQ(PrefsDateTime::GetTimeSpan("Wait", PrefsDateTime::TimeSpan(1)), span);
    }
}

TEST_F(Dates, PostponedRateUsIsAStoredLocalDateThreeDaysAhead) {
    engine::CalendarClock::pin(sys_days{year{2026} / 10 / 24} + hours{23});
    engine::CalendarClock::pinLocalOffset(hours{2});
    MenuUI& m = makeMenu();
    m.RateUs(0);
    DateTime next = PrefsDateTime::GetDateTime("RateUsNext", DateTime::MinValue());
    EXPECT_EQ(next.Kind, DateTimeKind::Local);
    EXPECT_EQ(next.ToUniversalTime().Ticks - DateTime::UtcNow().Ticks, 259200 * DateTime::TicksPerSecond);
    EXPECT_FALSE(RateUsClock::nowIsAfter("RateUsNext")); // the level manager reads the same date
}
