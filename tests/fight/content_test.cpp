// The authored content: the shipped files load, and a bad file is refused with one message
// naming the file, the field and the reason.
#include "game/flow/GameContent.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimatorController.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

using namespace engine;

namespace {

// Loads content folders through GameContent and checks both sides of the loader: the shipped files
// must load and make playable levels, and a folder with one fault must be refused with an exact
// message. The refusal tests build a small valid folder, mostly with write(), then spoil one part
// of it and call load on it. Each load goes into the one shared store, which is why TearDown loads
// the shipped content again.
class ContentTest : public tftest::EngineTest {
  protected:
    // The content store is one for the whole program: the shipped content goes back in for the
    // tests that play the game scene after these (a loaded test level of 64 sleepers broke them).
    void TearDown() override {
        EXPECT_TRUE(GameContent::load(GameContent::defaultContentDir()));
        EngineTest::TearDown();
    }
    // A content folder holding one level file (plus order and tuning) with the given text. The
    // sections of `tuningText` replace those of the shipped tuning, which has every section.
    void write(const std::string& levelText, const std::string& tuningText = "{}") {
        // The file streams here are temporaries that close at the end of their statement, so each
        // file is complete on disk before a test calls load.
        std::filesystem::create_directories(dir.path() / "levels");
        std::ofstream(dir.path() / "levels" / "order.json") << R"({"levels": ["a.json"]})";
        std::ofstream(dir.path() / "levels" / "a.json") << levelText;
        std::ifstream shipped(GameContent::defaultContentDir() / "tuning.json");
        nlohmann::json tuning = nlohmann::json::parse(shipped);
        const nlohmann::json given = nlohmann::json::parse(tuningText);
        // Whole sections are replaced, not merged field by field: given {"slowmo":
        // {"slowTimeScale": 0}}, the written slowmo section holds that one field and nothing of
        // the shipped one.
        for (auto& [section, value] : given.items())
            tuning[section] = value;
        std::ofstream(dir.path() / "tuning.json") << tuning.dump();
        // Overwriting matters because several tests call write more than once, and copy_file
        // throws when the target exists. It also undoes a themes.json that a test replaced in an
        // earlier round.
        std::filesystem::copy_file(GameContent::defaultContentDir() / "themes.json",
                                   dir.path() / "themes.json",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The test framework builds a new fixture object for each test, so files carry over between
    // calls of write within one test but not from one test to the next.
    tftest::TempFolder dir;
};

TEST_F(ContentTest, TheShippedContentLoadsAndCoversTheLevelKinds) {
    // On failure the last log entry, which should hold the loader's reason, is printed with the
    // assertion; the check for an empty log keeps back() valid.
    ASSERT_TRUE(GameContent::load(GameContent::defaultContentDir()))
        << (log.entries().empty() ? "" : log.entries().back().text);
    const auto& levels = GameContent::levels();
    ASSERT_GE(levels.size(), 36u);
    // Each flag is gathered over all levels with |=, so one level showing the feature is enough,
    // and it need not be the same level for all of them.
    bool simple = false, e2e = false, command = false, large = false, custom = false, sleepers = false,
         crowd = false;
    std::set<std::string> props, themes;
    for (const LevelDef& l : levels) {
        simple |= l.type == LevelType::Simple;
        e2e |= l.type == LevelType::EverythingToEverything;
        command |= l.type == LevelType::Command;
        large |= l.isLarge;
        custom |= l.isCustomCollision && !l.floor.empty();
        crowd |= l.awakeInit && l.enemyCount() >= 5;
        for (const TeamDef& t : l.teams)
            for (const EnemyDef& e : t.members)
                sleepers |= e.stayId >= 0;
        for (const PropDef& p : l.props)
            props.insert(p.type);
        themes.insert(l.theme);
    }
    EXPECT_TRUE(simple && e2e && command && large && custom && sleepers && crowd);
    // An exact comparison: it fails when a kind is no longer used and also when a shipped level
    // uses a new one, so a new prop kind has to be added here.
    EXPECT_EQ(props, (std::set<std::string>{"barrel", "deathZone", "water", "punchTutor", "attackTrigger",
                                            "loose", "dummy", "scenery"}));
    EXPECT_EQ(themes, (std::set<std::string>{"meadow", "desert", "ice", "volcano"})) << "every look is used";
    // Levels count from 1 for this rule, so the bosses sit at indices 9, 19, 29 and so on, and
    // index 0 is not one.
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i].isBossLevel, (i + 1) % 10 == 0) << "a boss every ten levels: " << levels[i].file;
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(levels[static_cast<std::size_t>(i)].enemyCount(), 2) << "the first levels are easy";
    EXPECT_EQ(GameContent::tuning().roulette.sectors.size(), 8u);
    std::set<std::string> known;
    for (const ThemeDef& t : GameContent::themes())
        known.insert(t.name);
    for (const char* t : {"meadow", "desert", "ice", "volcano"})
        EXPECT_TRUE(known.count(t)) << t;
    // An unknown name does not fail when a theme is asked for; the first theme in the list is
    // returned, which is why that list may not be empty.
    EXPECT_EQ(GameContent::theme("no such").name, GameContent::themes().front().name);
}

// What a mistyped level file would break in play: a level nobody can win (no opponent, a team of
// nobody), a fighter or a prop standing in the air, a start or revive spot off a custom floor, a
// sleeping pose the fighter's animator does not have.
TEST_F(ContentTest, EveryShippedLevelCanBePlayed) {
    ASSERT_TRUE(GameContent::load(GameContent::defaultContentDir()));
    // The animator controller is needed below to look up the sleeping poses, so the animations
    // must be loaded before the levels are walked through.
    ASSERT_TRUE(AnimationLibrary::instance().ensureLoaded());
    auto fighter = AnimationLibrary::instance().controller("Fighter");
    ASSERT_TRUE(fighter);
    const Tuning::Arena& arena = GameContent::tuning().arena;
    for (const LevelDef& l : GameContent::levels()) {
        // Adds the level's file name to each failure inside the loop. Most checks in it are
        // EXPECTs, so one run reports the faults of all levels.
        SCOPED_TRACE(l.file);
        // The floor as boxes: the level's own, or the platform it is played on.
        std::vector<std::pair<Vec3, Vec3>> floor; // centre, size
        // A level with its own collision is judged by its own boxes alone; the shared platform
        // does not count as floor there.
        if (l.isCustomCollision)
            for (const FloorDef& f : l.floor)
                floor.push_back({f.position, f.size});
        else
            floor.push_back(l.isLarge ? std::pair{arena.largeCentre, arena.largeSize}
                                      : std::pair{arena.midCentre, arena.midSize});
        // On the floor with `margin` to spare on every side.
        auto onFloor = [&](Vec3 p, float margin) {
            // Some single box has to hold the point with the whole margin. A point on the seam of
            // two adjoining boxes is therefore refused, although there is floor on both sides of
            // it.
            return std::any_of(floor.begin(), floor.end(), [&](const auto& box) {
                Vec3 half = box.second * 0.5f;
                // Height is ignored, and the boxes are taken as aligned with the axes. For a box 6
                // wide centred on 0 with a margin of 0.3, x may go from -2.7 to 2.7.
                return std::abs(p.x - box.first.x) <= half.x - margin &&
                       std::abs(p.z - box.first.z) <= half.z - margin;
            });
        };
        EXPECT_TRUE(onFloor({0, 0, 1}, 0.3f)) << "the player starts on the floor";
        EXPECT_TRUE(onFloor({0, 0, 2.25f}, 0.3f)) << "the revive spot is on the floor";
        int opponents = 0;
        for (std::size_t t = 0; t < l.teams.size(); ++t) {
            EXPECT_FALSE(l.teams[t].members.empty()) << "team " << t << " has nobody";
            for (const EnemyDef& e : l.teams[t].members) {
                EXPECT_TRUE(onFloor(e.position, 0.4f)) << "team " << t << " member at " << e.position.x
                                                       << ", " << e.position.z << " stands off the floor";
                // Subtracting 1 from z measures from the player's start at (0, 0, 1), on the
                // ground plane only. A member at x 0, z 4 is 3 away and passes; one at x 0.5, z
                // 1.5 is about 0.71 away and fails.
                EXPECT_GT(glm::length(Vec3(e.position.x, 0, e.position.z - 1)), 0.9f)
                    << "clear of the player at the start";
                if (e.stayId >= 0) {
                    // The animator state is found by name, so a stayId of 2 needs a state called
                    // "Stay2"; a negative index means there is none.
                    EXPECT_GE(fighter->findState("Stay" + std::to_string(e.stayId)), 0) << "pose " << e.pose;
                }
                // Only in a Command level does the player have team-mates, who are left out of the
                // count. In the other types every member is an opponent, whatever playerCommandId
                // says.
                if (l.type != LevelType::Command || static_cast<int>(t) != l.playerCommandId) ++opponents;
            }
        }
        EXPECT_GT(opponents, 0) << "somebody to beat";
        for (const PropDef& p : l.props) {
            // Only these kinds are held to the floor; the position of water, death zones, triggers
            // and scenery is not checked here.
            if (p.type == "barrel" || p.type == "loose" || p.type == "dummy") {
                EXPECT_TRUE(onFloor(p.position, 0.2f))
                    << p.type << " at " << p.position.x << ", " << p.position.z;
            }
        }
    }
}

TEST_F(ContentTest, ABadThemesFileIsRefusedWithFieldAndReason) {
    struct Case {
        // Paths in the messages count from 0, so themes[1].name blames the second of two equal
        // names, not the first.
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
        // The level is valid and asks for theme "a", the name the later cases define, so that the
        // fault in the themes file is the only thing to report.
        write(R"({"teams": [{"members": [{"position": [0, 4]}]}], "theme": "a"})");
        // Must follow write, which puts the shipped themes in this place.
        std::ofstream(dir.path() / "themes.json") << c.themes;
        log.clear();
        EXPECT_FALSE(GameContent::load(dir.path()));
        // The ASSERT stops the test before entries()[0] is read from an empty log. It also holds
        // the loader to one message: with an empty theme list, the level's theme "a" must not be
        // reported as unknown too.
        ASSERT_EQ(log.entries().size(), 1u) << c.message;
        EXPECT_EQ(log.entries()[0].text, c.message);
    }
}

TEST_F(ContentTest, ABadFileIsRefusedWithFileFieldAndReason) {
    struct Case {
        // Filled in this order: the level text, the tuning sections to replace, and the message
        // expected. Cases that spoil the tuning use a valid level, and the others pass "{}" to
        // keep the shipped tuning. Some limits depend on other values in the file: with two teams
        // playerCommandId may be 0 or 1, and a sparksMin of 9 raises the lowest sparksMax to 9.
        std::string level, tuning, message;
    } cases[] = {
        {R"({"teams": [{"members": [{"position": [0, 4], "pose": "handstand"}]}]})", "{}",
         R"(Content error: levels/a.json: teams[0].members[0].pose: unknown pose "handstand")"},
        {R"({"teams": [{"members": [{"position": [0, 4]}]}], "props": [{"type": "trampoline", "position": [0, 0]}]})",
         "{}", R"(Content error: levels/a.json: props[0].type: unknown prop "trampoline")"},
        {R"({"type": "Duel", "teams": [{"members": [{"position": [0, 4]}]}]})", "{}",
         R"(Content error: levels/a.json: type: must be Simple, EverythingToEverything or Command, not "Duel")"},
        {R"({"teams": [{"members": [{"position": [0, "x"]}]}]})", "{}",
         "Content error: levels/a.json: teams[0].members[0].position: must hold numbers"},
        {R"({"isCustomCollision": true, "teams": [{"members": [{"position": [0, 4]}]}]})", "{}",
         "Content error: levels/a.json: floor: a level with isCustomCollision needs its own floor"},
        {R"({"type": "Command", "teams": [{"members": []}], "playerCommandId": 0})", "{}",
         "Content error: levels/a.json: teams: a Command level needs at least two teams"},
        {R"({"teams": [{"members": []}, {"members": []}], "playerCommandId": 2})", "{}",
         "Content error: levels/a.json: playerCommandId: must be between 0 and 1"},
        {R"({"teams": [{"members": [{"position": [0, 4]}]}], "moneyPerKil": 3})", "{}",
         "Content error: levels/a.json: moneyPerKil: is not a known field"},
        {R"({"teams": [{"members": [{"position": [0, 4]}]}] )", "{}",
         "Content error: levels/a.json: (file): is not valid JSON"},
        {R"({"teams": [{"members": [{"position": [0, 4]}]}]})", R"({"roulette": {"sectors": [1, 2]}})",
         "Content error: tuning.json: roulette.sectors: must list 8 multipliers, one per 45-degree sector"},
        {R"({"teams": [{"members": [{"position": [0, 4]}]}]})", R"({"slowmo": {"slowTimeScale": 0}})",
         "Content error: tuning.json: slowmo.slowTimeScale: must be between 0.01 and 1"},
        {R"({"teams": [{"members": [{"position": [0, 4]}]}], "theme": "jungle"})", "{}",
         R"(Content error: levels/a.json: theme: unknown theme "jungle")"},
        {R"({"teams": [{"members": [{"position": [0, 4]}]}]})",
         R"({"hitEffects": {"sparksMin": 9, "sparksMax": 3}})",
         "Content error: tuning.json: hitEffects.sparksMax: must be between 9 and 200"},
    };
    for (const Case& c : cases) {
        write(c.level, c.tuning);
        // Cleared after the folder is written and just before load, so that the count below covers
        // this case's messages alone.
        log.clear();
        EXPECT_FALSE(GameContent::load(dir.path()));
        ASSERT_EQ(log.entries().size(), 1u) << c.message;
        EXPECT_EQ(log.entries()[0].text, c.message);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    }
}

TEST_F(ContentTest, ListsBeyondTheirMaximaAndMissingTuningSectionsAreRefused) {
    // Builds a level with one team of n members, all on the same spot; the loader is expected to
    // accept that, so only the number of entries is at issue.
    auto members = [](int n) {
        std::string list;
        for (int i = 0; i < n; ++i)
            list += std::string(i ? "," : "") + R"({"position": [0, 3]})";
        return R"({"teams": [{"members": [)" + list + "]}]}";
    };
    // Both sides of the limit are tried: 64 must load and 65 must not, so a limit that is off by
    // one fails either way.
    write(members(64));
    EXPECT_TRUE(GameContent::load(dir.path())) << "64 members is the most a team may have";
    write(members(65));
    log.clear();
    EXPECT_FALSE(GameContent::load(dir.path()));
    EXPECT_TRUE(log.contains("Content error: levels/a.json: teams[0].members: must hold at most 64 entries"));

    // Nine teams, one more than allowed. They are left empty so that no member can be the reason
    // for the refusal.
    write(R"({"teams": [{"members": []}, {"members": []}, {"members": []}, {"members": []}, {"members": []},
                        {"members": []}, {"members": []}, {"members": []}, {"members": []}]})");
    log.clear();
    EXPECT_FALSE(GameContent::load(dir.path()));
    EXPECT_TRUE(log.contains("Content error: levels/a.json: teams: must hold at most 8 entries"));

    write(R"({"teams": [{"members": [{"position": [0, 4]}]}]})");
    std::string order = R"({"levels": [)";
    // One entry beyond the 256 allowed. All of them name the same existing file, so the length of
    // the list is what gets refused and not a missing level.
    for (int i = 0; i < 257; ++i)
        order += std::string(i ? "," : "") + R"("a.json")";
    std::ofstream(dir.path() / "levels" / "order.json") << order + "]}";
    log.clear();
    EXPECT_FALSE(GameContent::load(dir.path()));
    EXPECT_TRUE(log.contains("Content error: levels/order.json: levels: must hold at most 256 entries"));

    for (const char* section : {"camera", "slowmo", "roulette", "fighter", "arena", "ads", "hitEffects"}) {
        // Also puts back the one-entry order.json, which the step above left with 257 entries;
        // without that the order list would still be at fault in this loop.
        write(R"({"teams": [{"members": [{"position": [0, 4]}]}]})");
        std::ifstream shipped(GameContent::defaultContentDir() / "tuning.json");
        nlohmann::json tuning = nlohmann::json::parse(shipped);
        // Done by hand because write can replace a section but not leave one out.
        tuning.erase(section);
        std::ofstream(dir.path() / "tuning.json") << tuning.dump();
        log.clear();
        EXPECT_FALSE(GameContent::load(dir.path()));
        EXPECT_TRUE(log.contains(std::string("Content error: tuning.json: ") + section + ": is missing"))
            << section;
    }
}

TEST_F(ContentTest, AMissingLevelFileIsNamed) {
    // Built without write, which would create a.json and a tuning.json. The missing level has to
    // be reported even though this folder has no tuning file, and contains is used so that other
    // messages may stand beside it.
    std::filesystem::create_directories(dir.path() / "levels");
    std::ofstream(dir.path() / "levels" / "order.json") << R"({"levels": ["gone.json"]})";
    std::filesystem::copy_file(GameContent::defaultContentDir() / "themes.json", dir.path() / "themes.json");
    EXPECT_FALSE(GameContent::load(dir.path()));
    EXPECT_TRUE(
        log.contains(R"(Content error: levels/order.json: levels[0]: names a missing file "gone.json")"));
}

} // namespace
