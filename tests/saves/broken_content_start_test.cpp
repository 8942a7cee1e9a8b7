// Broken content stops the start of the game scene: the scene is not built, one line names the
// file and the fault, and the game ends with exit code 1. A content file that is no regular
// file, or too large, is refused before it is read.
#include "framework/ui/UIHost.h"
#include "game/flow/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "platform/assets/Resources.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Gives each test its own copy of the content folder to damage, and puts the global UI host and
// content root back afterwards. A test breaks one thing, either a file in the copy or the host's
// text loader, then loads the game scene or calls GameContent::load directly and compares the
// logged line. Damage to the copy reaches the scene only after the test has pointed the content
// root at it.
class BrokenContentStart : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved_ = Vornkit::uiHost();
        fs::copy(engine::Resources::contentRoot(), copy.path(), fs::copy_options::recursive);
    }
    // Both the UI host and the content root outlive the fixture, so a replaced loader or a root in
    // the temporary folder would otherwise leak into later tests.
    void TearDown() override {
        Vornkit::uiHost() = saved_;
        engine::Resources::setContentRoot({});
        EngineTest::TearDown();
    }
    Vornkit::UIHost saved_;
    tftest::TempFolder copy; // the shipped content, to break
};

TEST_F(BrokenContentStart, ABrokenLanguageTableStopsTheGameScene) {
    // Copied before the replacement and captured by value. Calling through uiHost() inside the
    // lambda would reach the lambda itself and recurse without end.
    const auto shipped = Vornkit::uiHost().loadTextResource;
    Vornkit::uiHost().loadTextResource = [shipped](const std::string& name) -> std::optional<std::string> {
        // Valid JSON whose entry has a SID but no LString, so the expected fault names the field
        // and not the whole file.
        if (name == "Locale_ru") return R"({"LanguageCode":"ru","Data":[{"SID":"SID_PLAY"}]})";
        return shipped(name);
    };
    scenes::registerGameScenes();
    world().loadSceneNow(scenes::kGameScene);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "Content error: locale/Locale_ru.json: Data[0].LString: is missing"));
    EXPECT_TRUE(world().quitRequested());
    EXPECT_EQ(world().exitCode(), 1);
}

// The meta-progression configuration is content like the rest (it was logged and the game went on).
TEST_F(BrokenContentStart, ABrokenMetaConfigurationStopsTheGameScene) {
    // The text stops after the colon, so nothing can be parsed and the fault is reported for
    // "(file)" instead of a field.
    std::ofstream(copy.path() / "meta" / "TaskConfigSO.json", std::ios::trunc) << "{\"Tasks\": ";
    engine::Resources::setContentRoot(copy.path());
    scenes::registerGameScenes();
    world().loadSceneNow(scenes::kGameScene);
    bool named = false;
    // Only the start of the line is compared; what follows the prefix is left open.
    for (const auto& e : log.entries())
        named |= e.level == engine::LogLevel::Error &&
                 e.text.rfind("Content error: meta/TaskConfigSO.json: (file): ", 0) == 0;
    EXPECT_TRUE(named);
    EXPECT_TRUE(world().quitRequested());
    EXPECT_EQ(world().exitCode(), 1);
}

TEST_F(BrokenContentStart, ALevelFileThatIsNoFileOrNoLevelIsRefused) {
    const fs::path level = copy.path() / "levels" / "01_wake_up.json";
    const std::string shipped = tftest::fileBytes(level);
    const struct {
        const char* name;
        std::function<void()> breakIt;
        std::string line;
    } cases[] = {
        {"pipe",
         [&] {
             // mkfifo fails on an existing path, so the file goes first. Opening a pipe that has
             // no writer would block, so a loader that opened it would hang here.
             fs::remove(level);
             ::mkfifo(level.c_str(), 0600);
         },
         "Content error: levels/01_wake_up.json: (file): is a pipe, not a file"},
        {"link loop",
         [&] {
             fs::remove(level);
             fs::create_symlink(level, level);
         },
         "Content error: levels/01_wake_up.json: (file): is a link that loops (Too many levels of symbolic "
         "links)"},
        {"too large",
         [&] {
             fs::remove(level);
             std::ofstream(level).close();
             // 100u << 20 is 104857600 bytes, the number in the expected line and well over 16 MB.
             // resize_file needs an existing file, hence the empty one created first.
             fs::resize_file(level, 100u << 20);
         },
         "Content error: levels/01_wake_up.json: (file): is larger than 16 MB (104857600 bytes)"},
        {"no enemies",
         [&] {
             // The teams stay and only their members are emptied, so the document still parses and
             // the fault lies in its content.
             nlohmann::json doc = nlohmann::json::parse(shipped);
             for (auto& team : doc["teams"])
                 team["members"] = nlohmann::json::array();
             std::ofstream(level, std::ios::trunc) << doc.dump();
         },
         "Content error: levels/01_wake_up.json: teams: must hold at least one enemy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing over the leftovers of the case before would not do: opening its pipe would
        // block, and its looping link cannot be opened.
        fs::remove(level);
        std::ofstream(level) << shipped;
        // Proves that the restored file loads, so the refusal below comes from breakIt alone.
        ASSERT_TRUE(GameContent::load(copy.path()));
        c.breakIt();
        log.clear();
        EXPECT_FALSE(GameContent::load(copy.path()));
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.line))
            << (log.entries().empty() ? "" : log.entries()[0].text);
    }
    // After the last refusal the shipped bytes must load again: a failed load may not spoil a
    // later one.
    fs::remove(level);
    std::ofstream(level) << shipped;
    ASSERT_TRUE(GameContent::load(copy.path()));
}

// A screen layout in content/ui is content like the rest, the words it names included.
TEST_F(BrokenContentStart, ABrokenScreenLayoutStopsTheGameScene) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"elements": [{"name": "Play", "kind": "button", "size": [560, 190], "colour": "#0f0"}]})",
         "Content error: ui/menu.json: elements[0].colour: is not a known field"},
        {R"({"elements": [{"name": "Play", "kind": "button", "size": [560, 190], "text": "SID_MENU_PLAYY"}]})",
         "Content error: ui/menu.json: elements[0].text: 'SID_MENU_PLAYY' is no text of the game"},
    };
    for (const auto& [file, message] : cases) {
        // The first case leaves a quit request, an exit code and log lines behind, on which the
        // second could pass without failing by itself.
        world().reset();
        log.clear();
        std::ofstream(copy.path() / "ui" / "menu.json", std::ios::trunc) << file;
        engine::Resources::setContentRoot(copy.path());
        scenes::registerGameScenes();
        world().loadSceneNow(scenes::kGameScene);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, message)) << message;
        EXPECT_TRUE(world().quitRequested());
        EXPECT_EQ(world().exitCode(), 1);
    }
}

} // namespace
