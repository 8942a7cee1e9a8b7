// The strip that tells the player progress is not being saved: shown with the store's own reason
// while writes wait, gone once they are written.
#include "game/scenes/SaveProblemBanner.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"

#include <sqlite3.h>

namespace {

class SaveProblemBannerTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The wait is a static setting that outlives the store, so it is shortened before the open
        // and TearDown puts 3000 ms back for later tests. At 50 ms a refused write fails well
        // inside the 800 ms flush below.
        engine::Prefs::setLockWait(std::chrono::milliseconds(50));
        ASSERT_TRUE(engine::Prefs::open(profile.path()));
    }
    void TearDown() override {
        // Closed here because the folder member is destroyed only after TearDown returns.
        engine::Prefs::close();
        engine::Prefs::setLockWait(std::chrono::milliseconds(3000));
        EngineTest::TearDown();
    }
    tftest::TempFolder profile;
};

TEST_F(SaveProblemBannerTest, ShowsWhileWritesFailAndGoesWhenTheyAreWritten) {
    scenes::SaveProblemBanner& banner = scenes::buildSaveProblemBanner();
    frames(1);
    EXPECT_FALSE(banner.strip->activeSelf()) << "nothing to say while saving works";

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((profile.path() / engine::Prefs::kFileName).c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock without changing anything and keeps it until the COMMIT, so writes
    // from other connections are refused meanwhile.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::Prefs::setInt("Money", 120);
    EXPECT_FALSE(engine::Prefs::flush(std::chrono::milliseconds(800))) << "the write waits";
    frames(1);
    EXPECT_TRUE(banner.strip->activeSelf());
    // rfind from position 0 can match only at the start, so further text may follow the reason.
    EXPECT_EQ(banner.message->text.rfind("Progress could not be saved: it is locked by another program", 0),
              0u)
        << banner.message->text;

    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Money is not set again: the value that waited must be written by this flush.
    EXPECT_TRUE(engine::Prefs::flush(std::chrono::seconds(5)));
    frames(1);
    EXPECT_FALSE(banner.strip->activeSelf());
    EXPECT_EQ(engine::Prefs::getInt("Money"), 120);
}

} // namespace
