// A broken language table stops the start of the game scene like every other content error:
// the scene is not built and the game ends with exit code 1.
#include "framework/ui/UIHost.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/EngineTest.h"

namespace {

class BrokenContentStart : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved_ = Vornkit::uiHost();
    }
    void TearDown() override {
        Vornkit::uiHost() = saved_;
        EngineTest::TearDown();
    }
    Vornkit::UIHost saved_;
};

TEST_F(BrokenContentStart, ABrokenLanguageTableStopsTheGameScene) {
    const auto shipped = Vornkit::uiHost().loadTextResource;
    Vornkit::uiHost().loadTextResource = [shipped](const std::string& name) -> std::optional<std::string> {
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

} // namespace
