// The configuration assets shipped in content/meta load cleanly and hang together.
#include "framework/meta/ItemsSO.h"
#include "framework/meta/LootBoxConfigSO.h"
#include "framework/meta/TaskConfigSO.h"
#include "framework/meta/TrophyRoad.h"
#include "tests/support/EngineTest.h"

using namespace Vornkit;

namespace {

// Loads the shipped configuration files from TF_CONTENT_DIR and follows the references between
// them. Loading comes first and must succeed without a single log entry; after that, UIDs named in
// one place are looked up where they should be defined. A content edit that renames or drops an
// entry therefore fails here.
class MetaContentTest : public tftest::EngineTest {
  protected:
    std::string path(const char* name) { return std::string(TF_CONTENT_DIR) + "/meta/" + name; }
};

TEST_F(MetaContentTest, ShippedConfigurationsLoadAndReferToEachOther) {
    auto items = ItemsSO::LoadFile(path("ItemsSO.json"));
    auto boxes = LootBoxConfigSO::LoadFile(path("LootBoxConfigSO.json"));
    auto tasks = TaskConfigSO::LoadFile(path("TaskConfigSO.json"));
    auto road = TrophyRoadConfig::LoadFile(path("TrophyRoadConfig.json"));
    // Stops the test if a file did not load, since the pointers are dereferenced from here on.
    ASSERT_TRUE(items && boxes && tasks && road);
    for (const auto& e : log.entries())
        ADD_FAILURE() << e.text;
    EXPECT_TRUE(items->Get("ninja"));
    ASSERT_TRUE(boxes->GACHAData);
    for (const FLootBoxPtr& box : boxes->LootBoxes)
        EXPECT_TRUE(boxes->GACHAData->Get(box->GACHAuid)) << box->UID;
    // A store slot may be left empty; a filled one must name a box that exists.
    for (const FLootBoxPtr& slot : boxes->StoreSettings.Slots)
        if (!IsEmpty(slot)) {
            EXPECT_TRUE(boxes->GetBox(slot->UID)) << slot->UID;
        }
    ASSERT_TRUE(tasks->RewardRoadConfig);
    EXPECT_EQ(tasks->RewardRoadConfig->Levels.size(), 5u);
    for (const std::string& uid : tasks->FirstTasksPack)
        EXPECT_TRUE(tasks->Get(uid)) << uid;
    // One task is generated per blueprint entry.
    EXPECT_EQ(tasks->GenerateNewTasks()->size(), tasks->TasksDifficultiesBlueprint.size());
    // One win is one trophy: level 1 after 2 wins, level 2 after 5.
    EXPECT_EQ(road->GetLevelBounds(1), (std::pair{2, 5}));

    std::string error;
    // The last argument is the folder in which nested files are looked up. A nested file that
    // cannot be loaded makes the whole configuration fail, and the error names the field that
    // referred to it.
    EXPECT_FALSE(LootBoxConfigSO::FromJson(R"({"GACHAData":"missing.json"})", error, "/nonexistent"));
    EXPECT_NE(error.find("GACHAData"), std::string::npos);
}

} // namespace
