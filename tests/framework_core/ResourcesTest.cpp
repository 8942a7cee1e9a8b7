// Packaged text resources and the asset-loader utilities.
#include "platform/assets/Resources.h"
#include "framework/core/AssetUtils.h"
#include "framework/core/Persistence.h"
#include "framework/core/PoolExtensionMethods.h"
#include "platform/assets/Addressables.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using namespace Vornkit;

namespace {

// Exercises loading from two places: text files below a content root and objects registered with
// Addressables. Both are process-wide settings, so TearDown resets them before the base class
// cleans up. Fixture members live until after TearDown, so the content root is let go while the
// folder object still exists.
class ResourcesTest : public tftest::EngineTest {
  protected:
    void TearDown() override {
        engine::Resources::setContentRoot({});
        engine::Addressables::reset();
        EngineTest::TearDown();
    }
    tftest::TempFolder folder;
};

TEST_F(ResourcesTest, TextResourcesLoadByNameAndParse) {
    std::filesystem::create_directories(folder.path() / "resources");
    // Each temporary stream closes at the end of its statement, so the text is on disk before
    // anything reads it.
    std::ofstream(folder.path() / "resources" / "Number.json") << "42";
    std::ofstream(folder.path() / "resources" / "Empty.json") << "";
    std::ofstream(folder.path() / "resources" / "Bad.json") << "{";
    engine::Resources::setContentRoot(folder.path());
    EXPECT_EQ(SaveLoadData::LoadTextFileFromRes("Number"), "42");
    EXPECT_EQ(SaveLoadData::LoadObjectFromJSONRes<int>("Number"), 42);
    EXPECT_EQ(SaveLoadData::LoadTextFileFromRes("Missing"), std::nullopt);
    EXPECT_EQ(SaveLoadData::LoadObjectFromJSONRes<int>("Missing"), std::nullopt);
    EXPECT_EQ(SaveLoadData::LoadObjectFromJSONRes<int>("Empty"), std::nullopt);
    EXPECT_EQ(SaveLoadData::LoadObjectFromJSONRes<int>("Bad"), std::nullopt);
    // A missing or empty resource gives nullopt without a log line; the broken JSON in "Bad"
    // accounts for the single entry.
    EXPECT_EQ(log.entries().size(), 1u) << "only the unreadable one is reported";
}

TEST_F(ResourcesTest, ConfigurationObjectLoadsUnderItsParentOrReportsFailure) {
    auto& host = engine::GameObject::create("Host");
    engine::startFree(AssetUtils::LoadConfigPrefab(&host.transform()));
    // The load runs as a task across frames, so its outcome can be checked only after some have
    // passed. No template is registered yet, which makes this first attempt fail.
    frames(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unable to load Confgis!"));

    engine::Addressables::registerTemplate(AssetUtils::ConfigsAddress,
                                           engine::Prefab("Configs", [](engine::GameObject&) {}));
    engine::startFree(AssetUtils::LoadConfigPrefab(&host.transform()));
    frames(3);
    // Exactly one child also shows that the failed attempt left nothing under the host. It must
    // hold before children()[0] is used.
    ASSERT_EQ(host.transform().childCount(), 1);
    engine::GameObject& configs = host.transform().children()[0]->gameObject();
    EXPECT_EQ(configs.name(), "Configs");
    PoolExtensionMethods::ADestroy(&configs);
    // The child count is checked after a frame has run; from here on the configs reference must
    // not be used.
    frames(1);
    EXPECT_EQ(host.transform().childCount(), 0);
}

} // namespace
