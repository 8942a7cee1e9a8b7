// The player's language in the real game scene: every visible text comes from the language
// table once it has loaded, counts take the language's plural forms, and the menu's language
// setting switches every text at once and stores the choice in "Lang".
#include "framework/ui/Locale.h"
#include "framework/ui/UIHost.h"
#include "game/menu/MainMenu.h"
#include "game/meta/MetaTexts.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiDump.h"
#include "tests/game_scene/GameSceneTest.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <vector>

namespace {

using gametest::GameSceneTest;

// Takes a snapshot of the UI: parses the JSON dump and keeps each non-empty "text" in dump order,
// duplicates included. The strings are copies, so a test must call this again after anything that
// changes the screen.
std::vector<std::string> visibleTexts() {
    std::vector<std::string> out;
    const nlohmann::json ui = nlohmann::json::parse(engine::dumpVisibleUi());
    for (const auto& e : ui["elements"])
        if (!e["text"].get<std::string>().empty()) out.push_back(e["text"].get<std::string>());
    return out;
}

// Two Latin letters in a row: an English word (single letters are symbols: the "x" of a
// multiplier, a close cross). The game's name stays as it is in every language.
bool hasEnglishWord(std::string text) {
    // The name has to go first, or its own letters would match the pattern below.
    text = std::regex_replace(text, std::regex("Tumblefist"), "");
    // "x2" passes and "OK" is caught. Cyrillic letters in UTF-8 have no bytes in the ASCII range,
    // so Russian text cannot match.
    return std::regex_search(text, std::regex("[A-Za-z]{2,}"));
}

TEST_F(GameSceneTest, ARussianPlayerSeesOnlyRussianAndTheSettingSwitchesToEnglishAtOnce) {
    // 1 is Russian and 0 is English. The value is stored before the scene opens so that the menu
    // starts with it.
    engine::Prefs::setInt("Lang", 1);
    openScene(0);
    frames(5);
    ASSERT_TRUE(Vornkit::Locale::Get());
    std::vector<std::string> texts = visibleTexts();
    // Guards the loop below, which would pass without checking anything if the menu showed no
    // text.
    ASSERT_GT(texts.size(), 8u);
    for (const std::string& t : texts)
        EXPECT_FALSE(hasEnglishWord(t)) << "English in the Russian menu: " << t;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ИГРАТЬ"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Русский"), texts.end()) << "the language setting";

    engine::Button* language = button("Language");
    ASSERT_TRUE(language);
    language->onClick.invoke();
    frames(3);
    // The default of -1 tells "nothing stored" apart from a stored 0.
    EXPECT_EQ(engine::Prefs::getInt("Lang", -1), 0);
    texts = visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "PLAY"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "PUNCH BOOST"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "English"), texts.end());
    for (const std::string& t : texts)
        EXPECT_EQ(std::regex_search(t, std::regex("[А-Яа-яЁё]")), false) << "Russian left over: " << t;

    // The next scene starts in the chosen language.
    openScene(0);
    // "Lang" is not set again before this load, so PLAY has to come from the choice made by the
    // click.
    frames(5);
    texts = visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "PLAY"), texts.end());
}

TEST_F(GameSceneTest, ThePunchBoostCountTakesTheLanguagesPluralForm) {
    struct Case {
        int lang, punchCount, ignored;
        const char* text;
    };
    // With no boosts left the text is an offer, and the ignored count picks its size: 0 gives 3
    // rounds, 1 gives 5. With boosts left it is the remaining count. In Russian 1 and 21 share a
    // form, 2 and 22 share another, 5 takes a third, and the verb changes along with the noun.
    for (Case c : {Case{1, 0, 0, "НА 3 РАУНДА"}, Case{1, 0, 1, "НА 5 РАУНДОВ"},
                   Case{1, 1, 0, "ОСТАЛСЯ 1 УРОВЕНЬ"}, Case{1, 2, 0, "ОСТАЛОСЬ 2 УРОВНЯ"},
                   Case{1, 5, 0, "ОСТАЛОСЬ 5 УРОВНЕЙ"}, Case{1, 21, 0, "ОСТАЛСЯ 21 УРОВЕНЬ"},
                   Case{1, 22, 0, "ОСТАЛОСЬ 22 УРОВНЯ"}, Case{0, 0, 0, "FOR 3 ROUNDS"},
                   Case{0, 1, 0, "REMAINING 1 LEVEL"}, Case{0, 2, 0, "REMAINING 2 LEVELS"}}) {
        SCOPED_TRACE(c.text);
        relaunch();
        LevelManager::punchIgnoreCount = c.ignored;
        engine::Prefs::setInt("Lang", c.lang);
        engine::Prefs::setInt("PunchCount", c.punchCount);
        openScene(0);
        frames(3);
        // Cleared before the assertion, which leaves the test on failure, so the flag does not
        // stay set for whatever runs next.
        LevelManager::powerUpRestart = false;
        ASSERT_TRUE(MenuUI::Main->punchCount);
        EXPECT_EQ(MenuUI::Main->punchCount->text, c.text);
    }
}

TEST_F(GameSceneTest, EveryCountOnTheMetaScreensTakesTheLanguagesPluralForm) {
    namespace t = meta_text;
    struct Case {
        int lang;
        const t::Sid& sid;
        long long count;
        const char* text;
    };
    // 21 takes the form of 1, but 12 takes the form of 5, not of 2: the teens are an exception to
    // the last-digit rule. Rows are grouped by language to keep scene loads down.
    const Case cases[] = {
        {1, t::kCoins, 1, "+1 монета"},
        {1, t::kCoins, 3, "+3 монеты"},
        {1, t::kCoins, 5, "+5 монет"},
        {1, t::kCoins, 21, "+21 монета"},
        {1, t::kCoins, 12, "+12 монет"},
        {1, t::kPunchBoosts, 1, "+1 усиление удара"},
        {1, t::kPunchBoosts, 3, "+3 усиления удара"},
        {1, t::kPunchBoosts, 7, "+7 усилений удара"},
        {1, t::kStarsReward, 1, "+1 звезда"},
        {1, t::kStarsReward, 3, "+3 звезды"},
        {1, t::kStarsReward, 10, "+10 звёзд"},
        {0, t::kCoins, 1, "+1 coin"},
        {0, t::kCoins, 50, "+50 coins"},
        {0, t::kPunchBoosts, 1, "+1 punch boost"},
        {0, t::kStarsReward, 1, "+1 star"},
        {0, t::kStarsReward, 2, "+2 stars"},
        {0, t::kRoadWins, 1, "at 1 win"},
        {0, t::kRoadWins, 4, "at 4 wins"},
    };
    // Matches no row, so the first one always loads a scene.
    int lang = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.lang != lang) {
            engine::Prefs::setInt("Lang", lang = c.lang);
            openScene(0);
            frames(3);
        }
        // Asks the table directly; the scene is opened only to put the language in place.
        EXPECT_EQ(t::tr(c.sid, c.count), c.text);
    }
}

// Each meta screen's title and buttons are the words its layout names, in the player's language.
TEST_F(GameSceneTest, TheMetaScreensShowTheirTitlesAndButtonsInThePlayersLanguage) {
    struct Case {
        const char* open;
        const char* english[2];
        const char* russian[2];
    };
    const Case cases[] = {
        {"MetaTASKS", {"DAILY TASKS", "CLOSE"}, {"ЗАДАНИЯ ДНЯ", "ЗАКРЫТЬ"}},
        {"MetaROAD", {"TROPHY ROAD", "NEXT"}, {"ПУТЬ ТРОФЕЕВ", "ДАЛЕЕ"}},
        {"MetaBOXES", {"LOOT BOXES", "CLOSE"}, {"ЯЩИКИ С НАГРАДАМИ", "ЗАКРЫТЬ"}},
        {"MetaSTATS", {"YOUR STATS", "CLOSE"}, {"ВАШИ ИТОГИ", "ЗАКРЫТЬ"}},
    };
    for (int lang : {0, 1}) {
        engine::Prefs::setInt("Lang", lang);
        openScene(0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.open) + (lang ? " in Russian" : " in English"));
            ASSERT_TRUE(button(c.open));
            button(c.open)->onClick.invoke();
            frames(3);
            const std::vector<std::string> texts = visibleTexts();
            for (const char* word : lang ? c.russian : c.english)
                EXPECT_NE(std::find(texts.begin(), texts.end(), word), texts.end()) << word;
            // Found under the same name in both languages, although the visible label changes.
            // Closing returns to the menu before the next screen is opened.
            button("Close")->onClick.invoke();
            frames(3);
        }
    }
}

TEST_F(GameSceneTest, TheLoadingScreenIsInThePlayersLanguageFromItsFirstPicture) {
    struct Case {
        int savedLang; // -1: none stored yet
        bool russianDevice;
        const char* text;
        int storedLang;
    };
    // A saved language wins over the device's, as in the first and last rows; with none saved, the
    // device decides.
    for (Case c : {Case{1, false, "Загрузка...", 1}, Case{-1, true, "Загрузка...", 1},
                   Case{-1, false, "Loading...", 0}, Case{0, true, "Loading...", 0}}) {
        SCOPED_TRACE(c.text + std::string(c.russianDevice ? " on a Russian device" : ""));
        // Without this, the language stored by the previous row would count as saved in the rows
        // that need none.
        engine::Prefs::deleteAll();
        if (c.savedLang >= 0) engine::Prefs::setInt("Lang", c.savedLang);
        // Holds c by reference, so it is valid for this pass only; the next pass replaces it
        // before loading a scene.
        Vornkit::uiHost().isDeviceLanguageRussian = [&] { return c.russianDevice; };
        world().loadSceneNow(scenes::kBootScene); // no frame has run: the first picture
        std::vector<std::string> texts = visibleTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end());
        // A language taken from the device is also stored: no saved value on a Russian device ends
        // as 1.
        EXPECT_EQ(engine::Prefs::getInt("Lang", -1), c.storedLang);
    }
    // Drops the last lambda, whose c no longer exists, so later tests cannot call it.
    Vornkit::resetUIHost();
}

} // namespace
