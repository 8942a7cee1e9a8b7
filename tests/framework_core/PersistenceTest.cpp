// Scrambled records, time stamps and the visit-hour histogram on the preference store.
#include "framework/core/Persistence.h"
#include "framework/core/Base64.h"
#include "framework/core/XOREncryption.h"
#include "tests/support/EngineTest.h"

#include <chrono>
#include <regex>

using engine::Prefs;
using Vornkit::DateTime;
using Vornkit::Persistence;

namespace {

// Checks how typed values become scrambled text in the preference store and how they are read
// back. A value is turned into JSON, XORed with the install key plus a suffix, and stored as
// Base64 under its name with "_cr" added; reading runs the same path backwards and gives the
// caller's default when a step fails. The tests also cover time stamps and the hourly visit
// counts, which are stored as plain text. The preference store, the pinned clock, the local offset
// and the key suffix are shared state, so the order of steps within a test matters.
constexpr const char* kGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kKey = "0f8fad5b-d9cb-469f-a165-70867728950e_352pxjwr%!";

class PersistenceTest : public tftest::EngineTest {};

// Freezes the shared calendar clock at a UTC moment. Tests that go through DateTime::Now() pin the
// local offset as well, because the hour they read is local.
void pinUtc(int y, int mo, int d, int h, int mi, int s = 0) {
    using namespace std::chrono;
    engine::CalendarClock::pin(sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s});
}

TEST_F(PersistenceTest, GoldenVectorsOfTheScrambledRecord) {
    // Expected texts computed independently (python3: base64 of the UTF-8 bytes XOR the key).
    EXPECT_EQ(XOREncryption::Encrypt("5", kKey), "BQ==");
    // The XOR works on UTF-8 bytes, not on characters: each Cyrillic letter takes two key
    // positions. The text is 30 bytes long, so its Base64 form has 40 characters and no padding.
    EXPECT_EQ(XOREncryption::Encrypt("{\"Name\":\"Ёжик\",\"Amount\":7}", kKey),
              "S0R2BwwBF1gPtLiz1P2M5oNEAUNwW1pYWUQaDABK");
    EXPECT_EQ(XOREncryption::Decrypt("S0R2BwwBF1gPtLiz1P2M5oNEAUNwW1pYWUQaDABK", kKey),
              "{\"Name\":\"Ёжик\",\"Amount\":7}");
    // Encodings with "+" and "/" pin the standard alphabet (a URL-safe one has "-" and "_").
    EXPECT_EQ(XOREncryption::Encrypt("\"ыыыыыыы\"", kKey), "Erezt+q1vrOmtbKy6fy/FA==");
    EXPECT_EQ(XOREncryption::Decrypt("Erezt+q1vrOmtbKy6fy/FA==", kKey), "\"ыыыыыыы\"");
    // The second six-bit group of these bytes is 62, written "+", and 252 starts with six set
    // bits, 63, written "/".
    EXPECT_EQ(Vornkit::Base64::Encode({219, 230, 241, 252, 7, 18}), "2+bx/AcS");
    EXPECT_EQ(Vornkit::Base64::Decode("2+bx/AcS"), (std::vector<std::uint8_t>{219, 230, 241, 252, 7, 18}));
    EXPECT_FALSE(Vornkit::Base64::Decode("2-bx_AcS")) << "the URL-safe letters are not Base64";

    // The install key must be in place before the save; otherwise the save would make a random one
    // and the stored text could not be compared with a fixed value.
    Prefs::setString("KW960XSYF", kGuid);
    Persistence::SaveEncrypted("Coins", 5);
    EXPECT_EQ(Prefs::getString("Coins_cr"), "BQ==");
    EXPECT_EQ(Persistence::GetEncrypted("Coins", -1), 5);
}

TEST_F(PersistenceTest, Base64RoundTripsAndRejectsMalformedText) {
    // Lengths 0 to 7 cover each padding case more than once, and the empty input must decode to an
    // empty array rather than to a failure. With seven bytes the last value, 256, wraps to 0 in
    // the cast.
    for (std::size_t n = 0; n < 8; ++n) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < n; ++i)
            bytes.push_back(static_cast<std::uint8_t>(250 + i));
        auto text = Vornkit::Base64::Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Vornkit::Base64::Decode(text), bytes);
    }
    EXPECT_EQ(Vornkit::Base64::Encode({'f', 'o', 'o', 'b'}), "Zm9vYg==");
    // In order: length not a multiple of four, three padding signs, padding before the end, a
    // trailing line break, unused bits that are not zero ("h" is 33 where "g", 32, is the clean
    // form), and a character outside the alphabet.
    for (const char* bad : {"Zm9", "Zm9vY===", "Zm=v", "Zm9v\n", "Zm9vYh==", "Z!9v"})
        EXPECT_FALSE(Vornkit::Base64::Decode(bad)) << bad;
}

// The install key is made by the first save, not by a read, so asking for a default leaves the
// store untouched. The pattern asks for a lower-case version 4 UUID: the third group starts with 4
// and the fourth with 8, 9, a or b.
TEST_F(PersistenceTest, FreshInstallReadsDefaultsAndFirstSaveMakesTheKey) {
    EXPECT_EQ(Persistence::GetEncrypted("Score", 42), 42);
    EXPECT_FALSE(Prefs::hasKey("KW960XSYF")) << "reading creates no preference";
    EXPECT_FALSE(Prefs::hasKey("Score_cr"));

    Persistence::SaveEncrypted("Score", 7);
    ASSERT_TRUE(Prefs::hasKey("KW960XSYF"));
    EXPECT_TRUE(
        std::regex_match(Prefs::getString("KW960XSYF"),
                         std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    // 36 characters of UUID and 11 of suffix.
    EXPECT_EQ(Persistence::CryptoKey().size(), 47u);
    EXPECT_EQ(Persistence::GetEncrypted("Score", 0), 7);
}

TEST_F(PersistenceTest, IntegerRecordsAcceptOnlyWholeNumbersInRange) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // What counts is the number's value, not its spelling: 1e3 is whole and gives 1000, while
    // 2147483648 is one above the largest int. A quoted 5 is a string and null is no number, so
    // both are refused.
    for (const Case& c : {Case{"5", true, 5}, Case{"-2147483648", true, -2147483648}, Case{"1e3", true, 1000},
                          Case{"2147483648", false, 0}, Case{"1e35", false, 0}, Case{"2.5", false, 0},
                          Case{"null", false, 0}, Case{"\"5\"", false, 0}, Case{"", false, 0}}) {
        int value = 0;
        std::string error;
        EXPECT_EQ(Vornkit::FromRecordJson(c.text, value, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            // A refusal must carry a reason.
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

// A legacy record sits under the bare name as unscrambled JSON. Saving writes the "_cr" form and
// deletes the bare one, so no outdated copy is left to be read later.
TEST_F(PersistenceTest, LegacyPlainRecordIsReadThenReplacedByTheScrambledForm) {
    Prefs::setString("Score", "12");
    EXPECT_EQ(Persistence::GetEncrypted("Score", 0), 12);
    Persistence::SaveEncrypted("Score", 13);
    EXPECT_FALSE(Prefs::hasKey("Score"));
    EXPECT_TRUE(Prefs::hasKey("Score_cr"));
    EXPECT_EQ(Persistence::GetEncrypted("Score", 0), 13);
}

TEST_F(PersistenceTest, DamagedOrForeignRecordsGiveTheDefaultAndStayStored) {
    Persistence::SaveEncrypted("Score", 7);
    // "////" is valid Base64 for three bytes of 255. The key is ASCII, so their top bit survives
    // the XOR and the result cannot be JSON. "BQ" fails earlier, for want of padding.
    for (const char* stored : {"not base64!", "////", "BQ"}) {
        Prefs::setString("Score_cr", stored);
        log.clear();
        EXPECT_EQ(Persistence::GetEncrypted("Score", -3), -3) << stored;
        ASSERT_FALSE(log.entries().empty()) << stored;
        EXPECT_EQ(log.entries().back().level, engine::LogLevel::Error);
        // A failed read must not overwrite or delete the text.
        EXPECT_EQ(Prefs::getString("Score_cr"), stored);
    }
    // A record written under another install's key reads as a failure.
    Persistence::SaveEncrypted("Score", 123456789);
    Prefs::setString("KW960XSYF", kGuid);
    EXPECT_EQ(Persistence::GetEncrypted("Score", -3), -3);
    // A legacy record that is not JSON of the type is reported the same way.
    Prefs::setString("Legacy", "{oops");
    log.clear();
    EXPECT_EQ(Persistence::GetEncrypted("Legacy", 9), 9);
    EXPECT_EQ(log.entries().size(), 1u);
}

// An unreadable record is named in the log, kept aside and starts fresh; the rest stays. A lost
// install key with records stored is damage there: every record is kept aside and starts fresh.
TEST_F(PersistenceTest, UnreadableRecordsAreKeptAsideAndTheRestStays) {
    Persistence::SaveEncrypted("Stats", 11);
    Persistence::SaveEncrypted("Road", 3);
    Prefs::setInt("Money", 500);
    Prefs::setString("Stats_cr", "not base64!");
    log.clear();
    // The default is 1 and the saved value was 11, so the result shows which of the two was
    // returned.
    EXPECT_EQ(Persistence::GetEncrypted("Stats", 1), 1);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
    // Calling rfind with position 0 tests only the start of the text, so this is a prefix check.
    EXPECT_EQ(log.entries()[0].text.rfind("Record 'Stats_cr' cannot be read (", 0), 0u)
        << log.entries()[0].text;
    EXPECT_NE(log.entries()[0].text.find(
                  "); its bytes are kept in the store's recovered table and it starts fresh"),
              std::string::npos)
        << log.entries()[0].text;
    EXPECT_EQ(Persistence::GetEncrypted("Road", 0), 3);

    // Both scrambled records are still stored at this point, the damaged one included, which is
    // why the message counts 2. Without the key neither can be unscrambled, whatever its state.
    Prefs::deleteKey("KW960XSYF");
    log.clear();
    EXPECT_EQ(Persistence::GetEncrypted("Road", 0), 0);
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error,
                     "Preference store is damaged: the install key 'KW960XSYF' is missing while 2 "
                     "records are stored ('Road_cr', 'Stats_cr'); they are kept in the store's recovered "
                     "table and start fresh"));
    // One entry covers the whole store; the records are not reported one by one on top of it.
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_FALSE(Prefs::hasKey("Road_cr"));
    EXPECT_EQ(Prefs::getInt("Money"), 500) << "the plain values stay";
    log.clear();
    // This save makes a new install key. The old records have already left the live table, so the
    // missing key is not reported as damage again.
    Persistence::SaveEncrypted("Road", 4);
    EXPECT_EQ(Persistence::GetEncrypted("Road", 0), 4);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PersistenceTest, RecordKeySuffixIsASetting) {
    Prefs::setString("KW960XSYF", kGuid);
    EXPECT_EQ(Persistence::CryptoKey(), kKey);
    Persistence::SetCryptoKeySuffix("_other");
    EXPECT_EQ(Persistence::CryptoKey(), std::string(kGuid) + "_other");
    // The suffix outlives the test, so it has to be put back or later tests would build other
    // keys. The checks above are EXPECTs, which do not return early, so this line is reached even
    // when they fail.
    Persistence::SetCryptoKeySuffix(Persistence::DefaultCryptoKeySuffix);
}

TEST_F(PersistenceTest, TimeStampsInBothFormats) {
    // 7 March: the stored text puts the month first, so day and month would be easy to swap
    // unnoticed with a date such as 3 March.
    auto dt = *DateTime::FromParts(2026, 3, 7, 9, 5, 42);
    Persistence::SaveTimeToPersist("T", dt, true);
    EXPECT_EQ(Prefs::getString("T"), "03/07/2026 09:05:42");
    EXPECT_EQ(Persistence::GetTimeFromPersistByKey("T", true), dt);

    log.clear();
    // The flag says whether seconds are part of the format. Text saved with seconds does not match
    // the short format, and the result is the minimum value plus a log entry, not a shortened
    // time.
    EXPECT_TRUE(Persistence::GetTimeFromPersistByKey("T", false).IsMinValue());
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Error parsing Time!"));

    Persistence::SaveTimeToPersist("M", dt, false);
    EXPECT_EQ(Prefs::getString("M"), "03/07/2026 09:05");
    log.clear();
    // The format is strict: no leading space, two-digit months, a real calendar date (no month 13,
    // no 30 February) and slashes as separators. Each of the five texts logs once.
    for (const char* bad :
         {" 03/07/2026 09:05", "3/07/2026 09:05", "13/07/2026 09:05", "02/30/2026 09:05", "03-07-2026 09:05"})
        EXPECT_TRUE(Persistence::GetTimeFromPersist(std::string_view(bad), false).IsMinValue()) << bad;
    EXPECT_EQ(log.count("Error parsing Time!"), 5);
    EXPECT_TRUE(Persistence::GetTimeFromPersistByKey("Missing", false).IsMinValue());
    EXPECT_EQ(log.count("Error parsing Time!"), 5) << "an absent text is silent";
}

TEST_F(PersistenceTest, IsoDateTimesOfStoredRecords) {
    struct Case {
        DateTime dt;
        const char* text;
    };
    // The seventh argument counts units of 100 ns: 1,230,000 of them are 0.123 s, written without
    // trailing zeros, while a single one needs all seven decimals.
    auto utc = *DateTime::FromParts(2026, 12, 23, 13, 1, 18, 1'230'000, Vornkit::DateTimeKind::Utc);
    for (const Case& c :
         {Case{DateTime::MinValue(), "0001-01-01T00:00:00"}, Case{utc, "2026-12-23T13:01:18.123Z"},
          Case{*DateTime::FromParts(2026, 1, 2, 3, 4, 5, 1, Vornkit::DateTimeKind::Utc),
               "2026-01-02T03:04:05.0000001Z"}}) {
        EXPECT_EQ(c.dt.ToIso8601(), c.text);
        EXPECT_EQ(DateTime::ParseIso8601(c.text), c.dt) << c.text;
    }
    engine::CalendarClock::pinLocalOffset(std::chrono::hours(3));
    auto local = *DateTime::FromParts(2026, 12, 23, 16, 1, 18, 0, Vornkit::DateTimeKind::Local);
    EXPECT_EQ(local.ToIso8601(), "2026-12-23T16:01:18+03:00");
    // 14:01:18 at +01:00 is 13:01:18 UTC, which is 16:01:18 at the pinned +03:00. Parsing converts
    // an explicit offset to local time.
    EXPECT_EQ(DateTime::ParseIso8601("2026-12-23T14:01:18+01:00"), local);
    EXPECT_EQ(local.ToUniversalTime(),
              *DateTime::FromParts(2026, 12, 23, 13, 1, 18, 0, Vornkit::DateTimeKind::Utc));
    // Moments far from today keep working (the clock's own range ends in 2262).
    auto far = DateTime::ParseIso8601("8300-01-01T00:00:00+01:00");
    ASSERT_TRUE(far);
    EXPECT_EQ(far->ToIso8601(), "8300-01-01T02:00:00+03:00");
    engine::CalendarClock::pinLocalOffset(std::nullopt);
    // Among the refused texts are a date without a time, a decimal point without digits, trailing
    // characters and eight decimals, one more than the 100 ns resolution can hold.
    for (const char* bad : {"", "2026-12-23", "2026-12-23T13:01:18.Z", "2026-13-01T00:00:00Z",
                            "2026-12-23T13:01:18Zx", "2026-12-23T13:01:18.12345678Z"})
        EXPECT_FALSE(DateTime::ParseIso8601(bad)) << bad;
}

TEST_F(PersistenceTest, VisitsCountOncePerHalfHour) {
    engine::CalendarClock::pinLocalOffset(std::chrono::hours(0));
    EXPECT_TRUE(Persistence::IsFirstTimePlaying());
    pinUtc(2026, 5, 1, 9, 0, 30);
    Persistence::AddVisitedTime(DateTime::Now());
    EXPECT_FALSE(Persistence::IsFirstTimePlaying());
    // The stamp drops the 30 seconds, so the next interval is measured from 09:00:00.
    EXPECT_EQ(Prefs::getString("LastActiveTime"), "05/01/2026 09:00");
    // 29 min 59 s after that stamp is too soon. The histogram checked below still holds a single 1
    // at hour 9.
    pinUtc(2026, 5, 1, 9, 29, 59);
    Persistence::AddVisitedTime(DateTime::Now());
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 9);
    pinUtc(2026, 5, 1, 20, 0);
    Persistence::AddVisitedTime(DateTime::Now());
    EXPECT_EQ(Prefs::getString("VisitedTime"),
              "{\"visitedTimes\":[0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,1,0,0,0]}");
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 9) << "ties go to the earliest hour";
    pinUtc(2026, 5, 1, 20, 30);
    Persistence::AddVisitedTime(DateTime::Now());
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 20) << "exactly 30 minutes later counts";

    // A last visit in the future (clock set back) suppresses counting until it is 30 min past.
    Prefs::setString("LastActiveTime", "05/02/2026 10:00");
    pinUtc(2026, 5, 1, 21, 0);
    Persistence::AddVisitedTime(DateTime::Now());
    EXPECT_EQ(Persistence::GetMostVisitedTime(), 20);
    EXPECT_EQ(Prefs::getString("LastActiveTime"), "05/02/2026 10:00");
    // Removes the pinned offset, which is shared with the tests that follow.
    engine::CalendarClock::pinLocalOffset(std::nullopt);
}

TEST_F(PersistenceTest, MostVisitedHourFromStoredHistograms) {
    struct Case {
        const char* stored;
        int hour;
    };
    // Text that yields no object falls back to hour 11. A readable object is searched as an array
    // of hours even if it is short or absent, so "{}" is a tie of zeros and gives hour 0. Of two
    // hours with 5 visits the earlier wins; 6 beats 5 wherever it stands.
    for (const Case& c : {Case{nullptr, 11}, Case{"", 11}, Case{"null", 11}, Case{"garbage", 11},
                          Case{"{\"visitedTimes\":[3]}", 0}, Case{"{}", 0},
                          Case{"{\"visitedTimes\":[0,0,0,0,0,0,0,0,0,5,0,0,0,0,0,0,0,0,0,0,5,0,0,0]}", 9},
                          Case{"{\"visitedTimes\":[1,0,0,0,0,0,0,0,0,5,0,0,0,0,0,0,0,0,0,0,6,0,0,0]}", 20}}) {
        Prefs::deleteAll();
        if (c.stored) Prefs::setString("VisitedTime", c.stored);
        EXPECT_EQ(Persistence::GetMostVisitedTime(), c.hour) << (c.stored ? c.stored : "(absent)");
    }
    // A short damaged array is filled up when a visit is counted.
    Prefs::setString("VisitedTime", "{\"visitedTimes\":[1]}");
    // The deleteAll in the loop also removed any last-visit stamp, so this visit counts at once:
    // the array grows from 1 to 24 entries and hour 22 becomes 1.
    Persistence::AddVisitedTime(*DateTime::FromParts(2026, 1, 1, 22, 0, 0));
    EXPECT_EQ(Prefs::getString("VisitedTime"),
              "{\"visitedTimes\":[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0]}");
}

TEST_F(PersistenceTest, SettingsDefaults) {
    EXPECT_EQ(Persistence::Lang(), 0);
    // Lang() is 0 both when nothing is saved and when 0 was chosen; this call tells the two apart.
    EXPECT_FALSE(Persistence::IsHasSavedLang());
    EXPECT_EQ(Persistence::Vibration(), 0);
    EXPECT_EQ(Persistence::Sounds(), 1);
    EXPECT_EQ(Persistence::BGMusic(), 1);
    Persistence::SetLang(1);
    Persistence::SetSounds(0);
    EXPECT_TRUE(Persistence::IsHasSavedLang());
    // Checks the literal preference names, because renaming one would lose the settings already
    // stored under it.
    EXPECT_EQ(Prefs::getInt("Lang"), 1);
    EXPECT_EQ(Prefs::getInt("SFXOnOff"), 0);
}

} // namespace
