// The skills' tuning file: the shipped one loads with a value for every skill, and a bad one is
// refused with the one content message.
#include "game/skills/SkillDefs.h"
#include "platform/assets/Resources.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using namespace engine;

namespace {

class SkillDefsTest : public tftest::EngineTest {
  protected:
    // The edited copy goes here, so the shipped file is only ever read.
    tftest::TempFolder dir;
    // The shipped file with `from` replaced by `to`.
    std::filesystem::path edited(const std::string& from, const std::string& to) {
        // Starts from the shipped text on each call, so the edits of earlier cases do not add up.
        std::ifstream in(Resources::contentRoot() / "skills.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only the first match is replaced. A pattern must therefore occur first in the entry its
        // message names, as "coolDown": 8 does in skills[0].
        std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the caller loads it. It keeps the name skills.json because the messages
        // begin with it.
        std::ofstream(dir.path() / "skills.json") << text;
        return dir.path() / "skills.json";
    }
};

TEST_F(SkillDefsTest, TheShippedFileTunesEverySkillInSkinOrder) {
    ASSERT_TRUE(SkillDefs::load(Resources::contentRoot() / "skills.json"));
    const auto& defs = SkillDefs::all();
    // Ends the case on a mismatch, which keeps names()[i] in range below.
    ASSERT_EQ(defs.size(), SkillDefs::names().size());
    for (std::size_t i = 0; i < defs.size(); ++i) {
        EXPECT_EQ(defs[i].name, SkillDefs::names()[i]);
        EXPECT_GT(defs[i].coolDown, 0.f) << defs[i].name;
        EXPECT_GE(defs[i].versusHits, 1) << defs[i].name;
    }
    EXPECT_FLOAT_EQ(SkillDefs::get(11).force, 30000.f) << "the lightning's push";
    EXPECT_FLOAT_EQ(SkillDefs::get(7).timeScale, 0.3f);
}

TEST_F(SkillDefsTest, ABadFileIsRefusedWithFileFieldAndReason) {
    // Puts known values in place first, so the loop can tell that a refused file left them alone.
    ASSERT_TRUE(SkillDefs::load(Resources::contentRoot() / "skills.json"));
    // from must match the file's text exactly, spaces and line breaks included, and an empty to
    // deletes it. The last two cases differ by one comma: left behind, it makes the JSON invalid;
    // removed as well, it leaves valid JSON with 15 entries.
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {R"("coolDown": 6, "versusHits": 3})", R"("coolDown": 6, "versusHits": 3, "force": 9})",
         "Content error: skills.json: skills[1].force: is not a value the killer skill uses"},
        {R"("name": "hulk")", R"("name": "hulky")",
         "Content error: skills.json: skills[2].name: must be \"hulk\": skills follow the order of the "
         "skins"},
        {R"("coolDown": 8)", R"("coolDown": -1)",
         "Content error: skills.json: skills[0].coolDown: must be between 0 and 600"},
        {R"("timeScale": 0.3)", R"("timeScale": 2)",
         "Content error: skills.json: skills[7].timeScale: must be between 0.01 and 1"},
        {R"(, "duration": 5, "speed": 2.5)", "",
         "Content error: skills.json: skills[14].duration: is missing"},
        {R"("versusHits": 3)", R"("versusHits": 0)",
         "Content error: skills.json: skills[1].versusHits: must be between 1 and 100"},
        {R"(    {"name": "musician", "coolDown": 12, "versusHits": 6, "duration": 5})", "",
         "Content error: skills.json: (file): is not valid JSON"},
        {R"(,
    {"name": "musician", "coolDown": 12, "versusHits": 6, "duration": 5})",
         "", "Content error: skills.json: skills: must hold exactly 16 entries"},
    };
    for (const auto& c : cases) {
        // Without this, a message logged by an earlier case could satisfy the check.
        log.clear();
        EXPECT_FALSE(SkillDefs::load(edited(c.from, c.to))) << c.message;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message))
            << (log.entries().empty() ? "" : log.entries()[0].text);
        EXPECT_FLOAT_EQ(SkillDefs::get(11).force, 30000.f) << "a refused file keeps the values";
    }
}

} // namespace
