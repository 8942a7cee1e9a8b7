/*
 * Checks how translated texts are loaded, looked up, switched and put into plural forms, along
 * with the time formatter and the ticking coroutine base. Most tests serve small JSON tables from
 * memory through the UI host, start a Locale and run a few frames; after that the static lookups,
 * the labels and the time units reflect the loaded table. The tables must be served before Init,
 * and nothing is loaded until frames have run. The UI host and the time units are global, so the
 * fixture resets them before and after each test. One test near the end reads the shipped tables
 * through the default host instead.
 */
#include "framework/core/Persistence.h"
#include "framework/ui/Locale.h"
#include "framework/ui/LocaleText.h"
#include "framework/ui/TimerFormat.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/WithTickingCoroutine.h"
#include "tests/framework_ui/UiTestSupport.h"
#include "tests/support/EngineTest.h"

#include <map>
#include <optional>
#include <string>

using namespace Vornkit;

namespace {

// Holds the awkward cases on purpose: a repeated id, an empty id and a text whose decoded form has
// a backslash and N where a line should break. The units are capitals so that they differ from the
// built-in small letters.
const char* kEnglish = R"({"LanguageCode":"en","Data":[
  {"SID":"SID_PLAY","LString":"Play"},
  {"SID":"SID_PLAY","LString":"Second play"},
  {"SID":"","LString":"no id"},
  {"SID":"SID_TWO_LINES","LString":"One\\NTwo"},
  {"SID":"SID_TIME_FORMAT","LString":"D,H,M,S"}]})";
// Has no SID_TWO_LINES, which lets the language change test see what happens to an id without a
// translation.
const char* kRussian = R"({"LanguageCode":"ru","Data":[
  {"SID":"SID_PLAY","LString":"Играть"},
  {"SID":"SID_TIME_FORMAT","LString":"д,ч,м,с"}]})";

class LocaleTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetUIHost();
        // Reads the flag when it is called, so a test can set russianDevice after SetUp. The
        // function points at the fixture, which is why TearDown resets the host while the fixture
        // still exists.
        uiHost().isDeviceLanguageRussian = [this] { return russianDevice; };
        TimerFormat::TimeIds = {"d", "h", "m", "s"};
    }
    void TearDown() override {
        resetUIHost();
        // Loading a table overwrites these static units, and the next test would otherwise start
        // with them.
        TimerFormat::TimeIds = {"d", "h", "m", "s"};
        EngineTest::TearDown();
    }
    // Starts initialisation and runs the frames it needs; returns what OnInitDone reported.
    std::optional<bool> init(Locale& loc) {
        // Stays empty if the callback never comes, which a test can tell apart from a reported
        // failure.
        std::optional<bool> done;
        loc.OnInitDone = [&](bool ok) { done = ok; };
        loc.Init();
        frames(4);
        // The callback refers to a local variable while the Locale lives on, so it must be removed
        // before returning.
        loc.OnInitDone = nullptr;
        return done;
    }
    Locale& makeLocale() { return engine::GameObject::create("Locale").addComponent<Locale>(); }
    bool russianDevice = false;
};

TEST_F(LocaleTest, LookupsTrimIdsKeepFirstDuplicateAndReturnIdsBeforeInit) {
    uitest::serveTables({{"Locale_en", kEnglish}});
    // Before a table is loaded the id comes back exactly as passed, spaces included. Later, an
    // unknown id comes back trimmed.
    EXPECT_EQ(Locale::GetText("  SID_PLAY "), "  SID_PLAY "); // nothing initialised yet
    Locale& loc = makeLocale();
    loc.Init();
    EXPECT_EQ(Locale::Get(), nullptr); // the table loads on a later frame
    frames(4);
    ASSERT_EQ(Locale::Get(), &loc);
    // The id is trimmed before the lookup, and the first of the two SID_PLAY entries is the one
    // kept.
    EXPECT_EQ(Locale::GetText("  SID_PLAY "), "Play");
    EXPECT_EQ(Locale::GetText(" SID_MISSING "), "SID_MISSING");
    EXPECT_EQ(Locale::GetText(""), "");
    // The entry with an empty id is dropped on loading, so an empty id can't pick up its text.
    EXPECT_FALSE(loc.CurrentLocaleDictionary.contains(""));
    EXPECT_EQ(loc.CurrentLanguage(), Constants::Lang::en);
    EXPECT_EQ(TimerFormat::TimeIds.value()[0], "D"); // units come from the table
}

TEST_F(LocaleTest, FirstLaunchOnRussianDeviceStoresLanguageBeforeLoading) {
    russianDevice = true;
    uitest::serveTables({{"Locale_en", kEnglish}, {"Locale_ru", kRussian}});
    Locale& loc = makeLocale();
    loc.Init();
    // No frame has run yet, so the choice must be stored by Init itself. The saved number 1 stands
    // for Russian and 0 for English.
    EXPECT_TRUE(Persistence::IsHasSavedLang());
    EXPECT_EQ(Persistence::Lang(), 1);
    frames(4);
    EXPECT_EQ(loc.CurrentLanguage(), Constants::Lang::ru);
    EXPECT_EQ(Locale::GetText("SID_PLAY"), "Играть");
}

TEST_F(LocaleTest, SavedLanguageWinsOverDevice) {
    russianDevice = true;
    // A saved choice, English here, comes before the device's language, which is asked only when
    // nothing is saved.
    Persistence::SetLang(0);
    uitest::serveTables({{"Locale_en", kEnglish}, {"Locale_ru", kRussian}});
    Locale& loc = makeLocale();
    EXPECT_EQ(init(loc), true);
    EXPECT_EQ(Locale::GetText("SID_PLAY"), "Play");
}

TEST_F(LocaleTest, BrokenRussianTableFallsBackToEnglish) {
    for (const char* broken :
         {"", "{not json", "[1,2]", R"({"LanguageCode":"xx","Data":[{"SID":"A","LString":"B"}]})"}) {
        SCOPED_TRACE(broken);
        // Removes the Locale of the previous round, and the cleared log makes sure the messages
        // below come from this one.
        engine::World::current().reset();
        log.clear();
        Persistence::SetLang(1);
        uitest::serveTables({{"Locale_en", kEnglish}, {"Locale_ru", broken}});
        Locale& loc = makeLocale();
        // Initialisation still counts as a success, because the English table was loaded in place
        // of the Russian one.
        EXPECT_EQ(init(loc), true);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "[ERROR] Can't load Language Data with Lang = ru"));
        EXPECT_TRUE(log.contains("Can't load locale ru. Try to load English"));
        EXPECT_EQ(loc.CurrentLanguage(), Constants::Lang::en);
        EXPECT_EQ(Locale::GetText("SID_PLAY"), "Play");
    }
}

TEST_F(LocaleTest, ABrokenTableIsNamedWithItsFieldAndReason) {
    // Each message names the file, then the field with its index, then the reason. An example is
    // Data[0].LString for a missing text in the first entry.
    struct Case {
        std::string table, message;
    } cases[] = {
        {R"({"LanguageCode":"ru","Data":[{"SID":"A","LStr)", "(file): is not valid JSON"},
        {"{}", "LanguageCode: is missing"},
        {R"({"LanguageCode":"ru"})", "Data: is missing"},
        {R"({"LanguageCode":7,"Data":[]})", "LanguageCode: must be a non-empty string"},
        {R"({"LanguageCode":"ru","Data":{"SID":"A"}})", "Data: must be a list"},
        {R"({"LanguageCode":"ru","Data":[{"SID":"A"}]})", "Data[0].LString: is missing"},
        {R"({"LanguageCode":"ru","Data":[{"SID":"A","LString":5}]})", "Data[0].LString: must be a string"},
        {R"({"LanguageCode":"ru","Data":["A"]})", "Data[0]: must be an object"},
        {R"({"LanguageCode":"en","Data":[]})", R"(LanguageCode: must be "ru", not "en")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Without this, a message from an earlier case could satisfy the check.
        log.clear();
        // The English table is a good one, so a failed check can only come from the Russian table.
        uitest::serveTables({{"Locale_en", kEnglish}, {"Locale_ru", c.table}});
        EXPECT_FALSE(Locale::CheckTables());
        EXPECT_TRUE(
            log.contains(engine::LogLevel::Error, "Content error: locale/Locale_ru.json: " + c.message))
            << (log.entries().empty() ? "" : log.entries().front().text);
    }
    std::string many = R"({"LanguageCode":"ru","Data":[)";
    // Runs up to and including the limit, which makes one entry more than allowed: 4097 against
    // 4096.
    for (std::size_t i = 0; i <= LocaleData::kMaxEntries; ++i)
        many += std::string(i ? "," : "") + R"({"SID":"S)" + std::to_string(i) + R"(","LString":"x"})";
    uitest::serveTables({{"Locale_en", kEnglish}, {"Locale_ru", many + "]}"}});
    log.clear();
    EXPECT_FALSE(Locale::CheckTables());
    EXPECT_TRUE(log.contains("Content error: locale/Locale_ru.json: Data: must hold at most 4096 entries"));
    uitest::serveTables({{"Locale_en", kEnglish}});
    log.clear();
    EXPECT_FALSE(Locale::CheckTables()) << "every language has its table";
    EXPECT_TRUE(log.contains("Content error: locale/Locale_ru.json: (file): is missing"));
    // With two good tables the same check passes, so the failures above aren't simply its usual
    // answer.
    uitest::serveTables({{"Locale_en", kEnglish}, {"Locale_ru", kRussian}});
    EXPECT_TRUE(Locale::CheckTables());
}

TEST_F(LocaleTest, NoTableAtAllStillFinishesInitialisation) {
    Persistence::SetLang(1);
    uitest::serveTables({});
    Locale& loc = makeLocale();
    EXPECT_EQ(init(loc), false);
    // Each table is tried exactly once: Russian as the saved language, then English as the
    // fallback, with no further attempts.
    EXPECT_EQ(log.count("[ERROR] Can't load Language Data with Lang = ru"), 1);
    EXPECT_EQ(log.count("[ERROR] Can't load Language Data with Lang = en"), 1);
    // The Locale is in place even without a table, so lookups keep working and give back the
    // trimmed id.
    EXPECT_EQ(Locale::Get(), &loc);
    EXPECT_EQ(loc.CurrentLanguage(), Constants::Lang::ru); // English did not load either
    EXPECT_EQ(Locale::GetText(" SID_PLAY"), "SID_PLAY");
    EXPECT_EQ(TimerFormat::TimeIds.value()[0], "d");
}

TEST_F(LocaleTest, TimeFormatNeedsFourParts) {
    // Only three units where four are needed. The whole entry is ignored and the built-in units
    // stay, so there is never a mix of both.
    uitest::serveTables(
        {{"Locale_en", R"({"LanguageCode":"en","Data":[{"SID":"SID_TIME_FORMAT","LString":"D,H,M"}]})"}});
    Locale& loc = makeLocale();
    init(loc);
    EXPECT_EQ(TimerFormat::TimeIds, (TimerFormat::Units{"d", "h", "m", "s"}));
}

TEST_F(LocaleTest, ChangeLanguageTranslatesEveryTextUnderTheMainCanvas) {
    uitest::serveTables({{"Locale_en", kEnglish}, {"Locale_ru", kRussian}});
    Locale& loc = makeLocale();
    init(loc);
    engine::GameObject& canvas = engine::GameObject::create("Canvas");
    // The tag marks the root under which a language change looks for texts, so both labels are
    // created below it.
    canvas.setTag("MainCanvas");
    engine::GameObject& shown = engine::GameObject::create("Play", &canvas.transform());
    // The label's initial text is its id. On its first frame LocaleText takes the id from there
    // and replaces it with the translation.
    shown.addComponent<uitest::FakeLabel>().text = "SID_PLAY";
    auto& shownText = shown.addComponent<LocaleText>();
    engine::GameObject& hidden = engine::GameObject::create("Lines", &canvas.transform());
    hidden.addComponent<uitest::FakeLabel>().text = "SID_TWO_LINES";
    auto& hiddenText = hidden.addComponent<LocaleText>();
    // With this set, the backslash and N in the text become a real line break; the check below
    // expects One and Two on separate lines.
    hiddenText.IsCheckForNewline = true;
    frames(1);
    EXPECT_EQ(shown.getComponent<uitest::FakeLabel>()->text, "Play");
    EXPECT_EQ(hidden.getComponent<uitest::FakeLabel>()->text, "One\nTwo");
    // Hidden before the change, to show that inactive objects are translated as well and aren't
    // left in the old language.
    hidden.setActive(false);

    int changed = 0;
    loc.OnLanguageChangedEvent = [&] { ++changed; };
    loc.ChangeLanguage(Constants::Lang::ru);
    frames(2);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Persistence::Lang(), 1);
    EXPECT_EQ(loc.CurrentLanguage(), Constants::Lang::ru);
    EXPECT_EQ(shown.getComponent<uitest::FakeLabel>()->text, "Играть");
    // The Russian table lacks this id, so the label shows the id and not the earlier English text.
    EXPECT_EQ(hidden.getComponent<uitest::FakeLabel>()->text,
              "SID_TWO_LINES"); // untranslated id, inactive too
    EXPECT_EQ(TimerFormat::TimeIds.value()[1], "ч");

    // The first argument is shown as it is, without a lookup, even though the id passed with it
    // has a translation.
    shownText.SetText("Custom", "SID_PLAY");
    EXPECT_EQ(shown.getComponent<uitest::FakeLabel>()->text, "Custom");
    (void)hiddenText;
}

TEST_F(LocaleTest, FailedLanguageChangeKeepsEverything) {
    uitest::serveTables({{"Locale_en", kEnglish}});
    Locale& loc = makeLocale();
    init(loc);
    int changed = 0;
    loc.OnLanguageChangedEvent = [&] { ++changed; };
    // There is no Russian table to load. The current table, the language and the saved choice must
    // all stay, and no change is announced, so listeners never see a half-finished switch.
    loc.ChangeLanguage(Constants::Lang::ru);
    frames(2);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(loc.CurrentLanguage(), Constants::Lang::en);
    EXPECT_EQ(Persistence::Lang(), 0);
    EXPECT_EQ(Locale::GetText("SID_PLAY"), "Play");
}

TEST_F(LocaleTest, SetTextBeforeFirstFrameKeepsTheLabelUntouched) {
    uitest::serveTables({{"Locale_en", kEnglish}});
    Locale& loc = makeLocale();
    init(loc);
    engine::GameObject& go = engine::GameObject::create("Label");
    go.addComponent<uitest::FakeLabel>().text = "SID_PLAY";
    // Called before the component's first frame, SetText only stores the id. The label keeps its
    // old text, and the first frame doesn't translate it either, although the table has an entry
    // for SID_PLAY.
    go.addComponent<LocaleText>().SetText("New", "SID_OTHER");
    frames(1);
    EXPECT_EQ(go.getComponent<uitest::FakeLabel>()->text, "SID_PLAY");
    EXPECT_EQ(go.getComponent<LocaleText>()->Sid, "SID_OTHER");
}

TEST(TimerFormatTest, Formats) {
    TimerFormat::TimeIds = {"d", "h", "m", "s"};
    // 3909 seconds, which is 1 hour, 5 minutes and 9 seconds.
    const double hms = 3600 + 5 * 60 + 9;
    const double twoDaysThreeHours = 2 * 86400 + 3 * 3600;
    // OneDigitTime shows the largest unit that isn't zero. The short forms show two neighbouring
    // units, and LongTime shows hours, minutes and seconds with days added when there are some.
    // TimeWithoutLocale drops leading zero units but keeps minutes and seconds, so 9 gives 00:09.
    struct Case {
        std::string got, want;
    } cases[] = {
        {TimerFormat::OneDigitTime(hms), "1h"},
        {TimerFormat::OneDigitTime(0), "0s"},
        {TimerFormat::OneDigitTime(twoDaysThreeHours), "2d"},
        {TimerFormat::ShortTime_ZeroesFree(hms), "1h 5m"},
        {TimerFormat::ShortTime_ZeroesFree(65), "1m 5s"},
        {TimerFormat::ShortTime(hms), "01h 05m"},
        {TimerFormat::ShortTime(twoDaysThreeHours), "02d 03h"},
        {TimerFormat::ShortTime(9), "00m 09s"},
        {TimerFormat::LongTime(hms), "01h 05m 09s"},
        {TimerFormat::LongTime(59), "00h 00m 59s"},
        {TimerFormat::LongTime(twoDaysThreeHours + 61), "02d 03h 01m 01s"},
        {TimerFormat::LongTime(hms, {"д", "ч", "м", "с"}), "01ч 05м 09с"},
        {TimerFormat::TimeWithoutLocale(hms), "01:05:09"},
        {TimerFormat::TimeWithoutLocale(9), "00:09"},
        {TimerFormat::TimeWithoutLocale(twoDaysThreeHours + 9), "02:03:00:09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
    // Four units are needed, so a list of three is ignored and the earlier ones stay.
    TimerFormat::SetTimePostfixes({"x", "y", "z"});
    EXPECT_EQ(TimerFormat::TimeIds.value()[0], "d");
}

// Counts its ticks and makes the toggle callable from the test.
struct Ticker : WithTickingCoroutine {
    int ticks = 0;
    void TickRoutine() override { ++ticks; }
    using WithTickingCoroutine::ToggleTickCoroutine;
};

TEST_F(LocaleTest, TickRoutineRunsAfterDelayAndOnlyOnce) {
    auto& t = engine::GameObject::create("T").addComponent<Ticker>();
    t.TickDeltaTimeInSec = 0.5f;
    t.ToggleTickCoroutine(true, 1.f);
    // A second start while the first is running is refused with a message. Two running coroutines
    // would double the tick counts below.
    t.ToggleTickCoroutine(true, 1.f);
    EXPECT_EQ(log.count("Coroutine is already running!"), 1);
    frames(9, 0.1f); // 0.9 s: still in the initial delay
    EXPECT_EQ(t.ticks, 0);
    frames(2, 0.1f); // 1.1 s
    EXPECT_EQ(t.ticks, 1);
    frames(5, 0.1f); // 1.6 s
    // The first tick comes when the delay of 1 s ends and the next one 0.5 s later, at 1.5 s.
    EXPECT_EQ(t.ticks, 2);
    t.ToggleTickCoroutine(false, 0.f);
    // Two more seconds would be enough for four ticks if the stop had not worked.
    frames(20, 0.1f);
    EXPECT_EQ(t.ticks, 2);
    t.ToggleTickCoroutine(true, 0.f); // can start again once stopped
    EXPECT_EQ(log.count("Coroutine is already running!"), 1);
    frames(2, 0.1f);
    // Without a delay the first tick comes right away, and two frames of 0.1 s are too short for a
    // second one.
    EXPECT_EQ(t.ticks, 3);
}

} // namespace

namespace {

// The shipped tables: both load, hold the same ids, and carry every id the framework asks for.
TEST_F(LocaleTest, ShippedTablesAreCompleteAndMatch) {
    // Puts back the default loader, so the tables come from the shipped files and not from memory.
    resetUIHost();
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const char* lang : {"en", "ru"}) {
        auto text = uiHost().loadTextResource(std::string("Locale_") + lang);
        ASSERT_TRUE(text) << lang;
        auto data = LocaleData::readChecked(*text, lang);
        ASSERT_TRUE(data) << lang;
        EXPECT_EQ(data->LanguageCode, lang);
        for (const auto& e : data->Data) {
            EXPECT_FALSE(e.LString.empty()) << e.SID;
            // The insert fails when an id is already there. Locale itself silently keeps the first
            // of two entries, so a duplicate has to be caught here.
            EXPECT_TRUE(tables[lang].emplace(e.SID, e.LString).second) << "duplicate " << e.SID;
        }
    }
    // A language has the plural forms of its own (English one; Russian one, few, many): each
    // stands beside its plain entry, which both tables have.
    auto pluralBase = [](const std::string& sid) -> std::optional<std::string> {
        // Returns the id without its plural ending, such as SID_ROUNDS for SID_ROUNDS_FEW, or
        // nothing for a plain id.
        for (const char* suffix : {"_ONE", "_FEW", "_MANY"})
            if (sid.ends_with(suffix)) return sid.substr(0, sid.size() - std::string(suffix).size());
        return std::nullopt;
    };
    for (const char* lang : {"en", "ru"})
        for (const auto& [sid, text] : tables[lang]) {
            const char* other = std::string(lang) == "en" ? "ru" : "en";
            // A plural entry is checked against its own table, because the other language may not
            // have that form. Plain entries must exist in both tables, and as the loop runs over
            // both languages, a gap on either side is found.
            if (auto base = pluralBase(sid))
                EXPECT_TRUE(tables[lang].contains(*base))
                    << lang << ": " << sid << " without its plain entry";
            else
                EXPECT_TRUE(tables[other].contains(sid)) << sid << " is missing in " << other;
        }
    for (const char* sid : {"SID_TIME_FORMAT", "SID_NOTIF_DAY1_T", "SID_NOTIF_DAY1_D", "SID_NOTIF_DAY2_T",
                            "SID_NOTIF_DAY2_D", "SID_NOTIF_DAY3_T", "SID_NOTIF_DAY3_D", "SID_NOTIF_DAY7_T",
                            "SID_NOTIF_DAY7_D", "SID_NOTIF_8HOURS_T", "SID_NOTIF_8HOURS_D",
                            "SID_RATE_US_TITLE", "SID_RATE_US_YES", "SID_RATE_US_NO"})
        EXPECT_TRUE(tables["en"].contains(sid)) << sid;
    // Russian texts are translated, not copied (numbers-only texts aside).
    EXPECT_NE(tables["ru"]["SID_NOTIF_DAY1_T"], tables["en"]["SID_NOTIF_DAY1_T"]);

    Persistence::SetLang(1);
    Locale& loc = makeLocale();
    EXPECT_EQ(init(loc), true);
    // The shipped Russian table must give four units, or the built-in Latin letters would still be
    // here.
    EXPECT_EQ(TimerFormat::TimeIds, (TimerFormat::Units{"д", "ч", "м", "с"}));
    EXPECT_EQ(TimerFormat::ShortTime(3600 + 300), "01ч 05м");
}

} // namespace

namespace {

// English has a form for 1 and one for the rest. Russian goes by the last digit: 1 is One, 2 to 4
// are Few, and the others are Many. Numbers ending in 11 to 14 are Many whatever their last digit,
// so 21 is One but 111 is Many, and 22 is Few but 112 is Many. The sign doesn't matter: -1 counts
// like 1.
TEST(LocalePlural, RussianAndEnglishCountsTakeTheirStandardForms) {
    using F = PluralForm;
    struct Case {
        long long n;
        F ru, en;
    };
    for (Case c : {Case{0, F::Many, F::Other}, Case{1, F::One, F::One}, Case{2, F::Few, F::Other},
                   Case{4, F::Few, F::Other}, Case{5, F::Many, F::Other}, Case{11, F::Many, F::Other},
                   Case{12, F::Many, F::Other}, Case{14, F::Many, F::Other}, Case{20, F::Many, F::Other},
                   Case{21, F::One, F::Other}, Case{22, F::Few, F::Other}, Case{24, F::Few, F::Other},
                   Case{25, F::Many, F::Other}, Case{101, F::One, F::Other}, Case{111, F::Many, F::Other},
                   Case{112, F::Many, F::Other}, Case{122, F::Few, F::Other}, Case{-1, F::One, F::One}}) {
        EXPECT_EQ(Locale::PluralFormOf(Constants::Lang::ru, c.n), c.ru) << c.n;
        EXPECT_EQ(Locale::PluralFormOf(Constants::Lang::en, c.n), c.en) << c.n;
    }
}

TEST_F(LocaleTest, ACountPicksItsFormsEntryAndFallsBackToThePlainOne) {
    // Has One and Few entries but no Many entry, so a count such as 5 has to fall back to the
    // plain text.
    uitest::serveTables({{"Locale_ru", R"({"LanguageCode":"ru","Data":[
      {"SID":"SID_ROUNDS","LString":"{0} РАУНДОВ"},
      {"SID":"SID_ROUNDS_ONE","LString":"{0} РАУНД"},
      {"SID":"SID_ROUNDS_FEW","LString":"{0} РАУНДА"},
      {"SID":"SID_PLAIN","LString":"ВСЕГО {0}, {0}"}]})"}});
    // Nothing is saved, so the device setting is what selects Russian, the only table served here.
    russianDevice = true;
    Locale& loc = makeLocale();
    ASSERT_EQ(init(loc), true);
    EXPECT_EQ(loc.GetCount("SID_ROUNDS", 1), "1 РАУНД");
    EXPECT_EQ(loc.GetCount("SID_ROUNDS", 21), "21 РАУНД");
    EXPECT_EQ(loc.GetCount("SID_ROUNDS", 3), "3 РАУНДА");
    EXPECT_EQ(loc.GetCount("SID_ROUNDS", 22), "22 РАУНДА");
    EXPECT_EQ(loc.GetCount("SID_ROUNDS", 5), "5 РАУНДОВ") << "no _MANY entry: the plain one";
    // The number replaces each {0} in the text, not just the first.
    EXPECT_EQ(loc.GetCount("SID_PLAIN", 2), "ВСЕГО 2, 2");
    EXPECT_EQ(loc.GetCount("SID_MISSING", 2), "SID_MISSING");
}

TEST_F(LocaleTest, TextsChangedIsRaisedWhenTheTableLoadsAndWhenTheLanguageChanges) {
    uitest::serveTables({{"Locale_en", kEnglish}, {"Locale_ru", kRussian}});
    int raised = 0;
    // TextsChanged belongs to the class and not to one Locale, so listeners can subscribe before
    // any Locale exists and hear the first load too.
    engine::EventHandle h = Locale::TextsChanged.subscribe([&] { ++raised; });
    Locale& loc = makeLocale();
    ASSERT_EQ(init(loc), true);
    EXPECT_EQ(raised, 1);
    loc.ChangeLanguage(Constants::Lang::ru);
    frames(4);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(Locale::GetText("SID_PLAY"), "Играть");
    // The event outlives this test while the handler refers to a local counter, so it has to be
    // unsubscribed before the test returns.
    Locale::TextsChanged.unsubscribe(h);
}

} // namespace
