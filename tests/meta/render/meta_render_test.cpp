// The meta-progression screens as the player sees them in a real window: the day's tasks with
// one ready to claim, the trophy road after two wins, and a box opened with its rewards shown.
// The pictures are written to the build folder (meta_tasks.png, meta_road.png, meta_boxes.png).
#include "framework/meta/ATaskMaster.h"
#include "framework/meta/FTask.h"
#include "game/meta/MetaProgression.h"
#include "game/meta/MetaScreens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/meta/MetaScene.h"
#include "tests/support/render/WindowedRenderTest.h"

#include <set>

// The GL driver's threads keep allocations of their own until the process ends; the exit leak
// scan cannot tell them from ours.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

using meta::MetaProgression;
using meta::MetaScreens;

class MetaRenderTest : public tftest::WindowedRenderTest {
  protected:
    void SetUp() override {
        WindowedRenderTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(metatest::prepareGameScene());
    }
    void TearDown() override {
        metatest::leaveGameScene();
        WindowedRenderTest::TearDown();
    }
    MetaScreens& screens() { return *engine::findObjectOfType<MetaScreens>(); }
    // The colour of a button's face beside its caption.
    tftest::Pixel faceOf(engine::GameObject& go) {
        auto* rect = go.getComponent<engine::RectTransform>();
        engine::ScreenRect r = rect->screenRect();
        return at({r.x + r.width * 0.1f, r.y + r.height / 2, 0});
    }
    // Distinct colours (coarsely binned) in the picture: a flat or nearly flat frame has few.
    std::size_t colours() const {
        std::set<int> seen;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4 * 7)
            seen.insert((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4));
        return seen.size();
    }
    bool greenish(tftest::Pixel p) const { return p.g > p.r + 40 && p.g > p.b + 20; }
};

TEST_F(MetaRenderTest, TheTasksRoadAndBoxScreensShowWhatThePlayerCanClaim) {
    ASSERT_TRUE(metatest::loadGame(0));
    // One task done by fighting, two wins on the trophy road.
    for (const auto& t : MetaProgression::Main->tasks->SaveData->Data)
        if (t->ImplUID == "EnemyKnockedOff") t->Progress->MaxAmount = 1;
    ASSERT_TRUE(metatest::winByKnockingOff());
    ASSERT_TRUE(metatest::loadGame(1));
    FightReport::levelEnded.invoke(true, false);
    MetaProgression& host = *MetaProgression::Main;
    MetaScreens& s = screens();

    s.open(MetaScreens::Screen::Tasks);
    renderFrames(3);
    savePng(std::string(TF_BINARY_DIR) + "/meta_tasks.png");
    EXPECT_GT(colours(), 20u);
    int ready = 0;
    for (auto& row : s.taskRows)
        if (row.button->interactable) {
            ++ready;
            EXPECT_TRUE(greenish(faceOf(row.button->gameObject()))) << "a claimable task shows a green CLAIM";
        }
    EXPECT_EQ(ready, 2) << "the knock-off and the two wins";

    s.open(MetaScreens::Screen::Road);
    renderFrames(3);
    savePng(std::string(TF_BINARY_DIR) + "/meta_road.png");
    EXPECT_TRUE(greenish(faceOf(s.roadRows[0].button->gameObject()))) << "level 1 is reached";
    EXPECT_FALSE(greenish(faceOf(s.roadRows[1].button->gameObject()))) << "level 2 is locked";

    host.credit(std::make_shared<Vornkit::Item>("LootBox", "iron_crate", 1, 0), "test");
    s.open(MetaScreens::Screen::Boxes);
    host.boxAction(1);
    host.boxAction(1);                     // the iron crate's hour starts
    s.boxRows[0].button->onClick.invoke(); // the daily supply box opens
    renderFrames(20);                      // coins on their way to the counter
    savePng(std::string(TF_BINARY_DIR) + "/meta_boxes.png");
    EXPECT_FALSE(s.lastOpened->text.empty()) << "the rewards are listed";
    EXPECT_TRUE(s.boxRows[1].speedUp->gameObject().activeInHierarchy()) << "a running timer can be sped up";
}

} // namespace
