// The authored content: the shipped files load, and a bad file is refused with one message
// naming the file, the field and the reason.
#include "game/flow/GameContent.h"
#include "tests/support/EngineTest.h"

#include <fstream>
#include <set>

using namespace engine;

namespace {

class ContentTest : public tftest::EngineTest {
  protected:
    // A content folder holding one level file (plus order and tuning) with the given text.
    void write(const std::string& levelText, const std::string& tuningText = "{}") {
        std::filesystem::create_directories(dir.path() / "levels");
        std::ofstream(dir.path() / "levels" / "order.json") << R"({"levels": ["a.json"]})";
        std::ofstream(dir.path() / "levels" / "a.json") << levelText;
        std::ofstream(dir.path() / "tuning.json") << tuningText;
        std::filesystem::copy_file(GameContent::defaultContentDir() / "themes.json",
                                   dir.path() / "themes.json",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    tftest::TempFolder dir;
};

TEST_F(ContentTest, TheShippedContentLoadsAndCoversTheLevelKinds) {
    ASSERT_TRUE(GameContent::load(GameContent::defaultContentDir()))
        << (log.entries().empty() ? "" : log.entries().back().text);
    const auto& levels = GameContent::levels();
    ASSERT_GE(levels.size(), 12u);
    bool simple = false, e2e = false, command = false, large = false, custom = false, boss = false;
    std::set<std::string> props;
    for (const LevelSpec& l : levels) {
        simple |= l.type == LevelType::Simple;
        e2e |= l.type == LevelType::EverythingToEverything;
        command |= l.type == LevelType::Command;
        large |= l.isLarge;
        custom |= l.isCustomCollision && !l.floor.empty();
        boss |= l.isBossLevel;
        for (const PropSpec& p : l.props)
            props.insert(p.type);
    }
    EXPECT_TRUE(simple && e2e && command && large && custom && boss);
    EXPECT_EQ(props, (std::set<std::string>{"barrel", "deathZone", "water", "punchTutor", "attackTrigger",
                                            "loose", "dummy"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(levels[static_cast<std::size_t>(i)].enemyCount(), 2) << "the first levels are easy";
    EXPECT_EQ(GameContent::tuning().roulette.sectors.size(), 8u);
    std::set<std::string> themes;
    for (const ThemeSpec& t : GameContent::themes())
        themes.insert(t.name);
    for (const char* t : {"meadow", "desert", "ice", "volcano"})
        EXPECT_TRUE(themes.count(t)) << t;
    EXPECT_EQ(GameContent::theme("no such").name, GameContent::themes().front().name);
}

TEST_F(ContentTest, ABadThemesFileIsRefusedWithFieldAndReason) {
    struct Case {
        std::string themes, message;
    } cases[] = {
        {R"({"themes": []})", "Content error: themes.json: themes: must hold at least one theme"},
        {R"({"themes": [{"name": "a"}, {"name": "a"}]})",
         R"(Content error: themes.json: themes[1].name: names "a" twice)"},
        {R"({"themes": [{"name": "a", "floor": [1, 2, 0]}]})",
         "Content error: themes.json: themes[0].floor: channels must be numbers from 0 to 1"},
        {R"({"themes": [{"name": "a", "lightDirection": [0, 1, 0]}]})",
         "Content error: themes.json: themes[0].lightDirection: must point downwards"},
        {R"({"themes": [{"name": "a", "scenery": [{"kind": "castle", "position": [0, 0, 9]}]}]})",
         R"(Content error: themes.json: themes[0].scenery[0].kind: unknown scenery "castle")"},
    };
    for (const Case& c : cases) {
        write(R"({"teams": [], "theme": "a"})");
        std::ofstream(dir.path() / "themes.json") << c.themes;
        log.clear();
        EXPECT_FALSE(GameContent::load(dir.path()));
        ASSERT_EQ(log.entries().size(), 1u) << c.message;
        EXPECT_EQ(log.entries()[0].text, c.message);
    }
}

TEST_F(ContentTest, ABadFileIsRefusedWithFileFieldAndReason) {
    struct Case {
        std::string level, tuning, message;
    } cases[] = {
        {R"({"teams": [{"members": [{"position": [0, 4], "pose": "handstand"}]}]})", "{}",
         R"(Content error: levels/a.json: teams[0].members[0].pose: unknown pose "handstand")"},
        {R"({"teams": [], "props": [{"type": "trampoline", "position": [0, 0]}]})", "{}",
         R"(Content error: levels/a.json: props[0].type: unknown prop "trampoline")"},
        {R"({"type": "Duel", "teams": []})", "{}",
         R"(Content error: levels/a.json: type: must be Simple, EverythingToEverything or Command, not "Duel")"},
        {R"({"teams": [{"members": [{"position": [0, "x"]}]}]})", "{}",
         "Content error: levels/a.json: teams[0].members[0].position: must hold numbers"},
        {R"({"isCustomCollision": true, "teams": []})", "{}",
         "Content error: levels/a.json: floor: a level with isCustomCollision needs its own floor"},
        {R"({"type": "Command", "teams": [{"members": []}], "playerCommandId": 0})", "{}",
         "Content error: levels/a.json: teams: a Command level needs at least two teams"},
        {R"({"teams": [{"members": []}, {"members": []}], "playerCommandId": 2})", "{}",
         "Content error: levels/a.json: playerCommandId: must be between 0 and 1"},
        {R"({"teams": [], "moneyPerKil": 3})", "{}",
         "Content error: levels/a.json: moneyPerKil: is not a known field"},
        {R"({"teams": [] )", "{}", "Content error: levels/a.json: (file): is not valid JSON"},
        {R"({"teams": []})", R"({"roulette": {"sectors": [1, 2]}})",
         "Content error: tuning.json: roulette.sectors: must list 8 multipliers, one per 45-degree sector"},
        {R"({"teams": []})", R"({"slowmo": {"slowTimeScale": 0}})",
         "Content error: tuning.json: slowmo.slowTimeScale: must be between 0.01 and 1"},
        {R"({"teams": [], "theme": "jungle"})", "{}",
         R"(Content error: levels/a.json: theme: unknown theme "jungle")"},
        {R"({"teams": []})", R"({"hitEffects": {"sparksMin": 9, "sparksMax": 3}})",
         "Content error: tuning.json: hitEffects.sparksMax: must be between 9 and 200"},
    };
    for (const Case& c : cases) {
        write(c.level, c.tuning);
        log.clear();
        EXPECT_FALSE(GameContent::load(dir.path()));
        ASSERT_EQ(log.entries().size(), 1u) << c.message;
        EXPECT_EQ(log.entries()[0].text, c.message);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    }
}

TEST_F(ContentTest, AMissingLevelFileIsNamed) {
    std::filesystem::create_directories(dir.path() / "levels");
    std::ofstream(dir.path() / "levels" / "order.json") << R"({"levels": ["gone.json"]})";
    std::filesystem::copy_file(GameContent::defaultContentDir() / "themes.json", dir.path() / "themes.json");
    EXPECT_FALSE(GameContent::load(dir.path()));
    EXPECT_TRUE(
        log.contains(R"(Content error: levels/order.json: levels[0]: names a missing file "gone.json")"));
}

} // namespace
