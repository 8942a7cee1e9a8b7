// The preference store: typed values, durability across processes and kills, damaged files.
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using engine::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void TearDown() override { Prefs::close(); }
    tftest::TempFolder folder;
    engine::LogCapture log;
};

TEST_F(PrefsTest, KeepsTypedValuesAndGivesDefaultsForOtherTypes) {
    ASSERT_TRUE(Prefs::open(folder.path()));
    Prefs::setInt("LevelId", 7);
    Prefs::setFloat("Volume", 0.5f);
    Prefs::setString("Name", "Ёжик fighter");
    EXPECT_EQ(Prefs::getInt("LevelId"), 7);
    EXPECT_FLOAT_EQ(Prefs::getFloat("Volume"), 0.5f);
    EXPECT_EQ(Prefs::getString("Name"), "Ёжик fighter");
    EXPECT_EQ(Prefs::getInt("Volume", -1), -1) << "a float key read as int gives the default";
    EXPECT_EQ(Prefs::getString("Missing", "none"), "none");
    EXPECT_TRUE(Prefs::hasKey("Volume"));
    Prefs::setString("LevelId", "text"); // a key holds one value
    EXPECT_EQ(Prefs::getInt("LevelId", 3), 3);
    Prefs::deleteKey("Volume");
    EXPECT_FALSE(Prefs::hasKey("Volume"));
    Prefs::deleteAll();
    EXPECT_FALSE(Prefs::hasKey("Name"));
}

TEST_F(PrefsTest, ValuesSurviveReopening) {
    ASSERT_TRUE(Prefs::open(folder.path()));
    Prefs::setInt("Money", 1234);
    Prefs::close();
    ASSERT_TRUE(Prefs::open(folder.path()));
    EXPECT_EQ(Prefs::getInt("Money"), 1234);
}

TEST_F(PrefsTest, KilledWriterLosesNoCompletedWrite) {
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFd[0]);
        if (!Prefs::open(folder.path())) ::_exit(3);
        for (int i = 0;; ++i) {
            Prefs::setInt("k" + std::to_string(i), i);
            if (::write(pipeFd[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
    }
    ::close(pipeFd[1]);
    int last = -1, got = 0;
    while (last < 200 && ::read(pipeFd[0], &got, sizeof got) == sizeof got)
        last = got;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Whatever the child reported after the kill was sent may also be there; read the rest.
    while (::read(pipeFd[0], &got, sizeof got) == sizeof got)
        last = got;
    ::close(pipeFd[0]);
    ASSERT_GE(last, 200);
    ASSERT_TRUE(Prefs::open(folder.path()));
    for (int i = 0; i <= last; ++i)
        ASSERT_EQ(Prefs::getInt("k" + std::to_string(i), -1), i) << "write " << i << " lost";
}

TEST_F(PrefsTest, DamagedStoreIsMovedAsideAndReplaced) {
    {
        std::ofstream f(folder.path() / Prefs::kFileName, std::ios::binary);
        f << "this is not a database, it is what is left of one after a bad day";
    }
    ASSERT_TRUE(Prefs::open(folder.path()));
    Prefs::setInt("Fresh", 1);
    EXPECT_EQ(Prefs::getInt("Fresh"), 1);
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(folder.path()))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) ++aside;
    EXPECT_EQ(aside, 1) << "the damaged file is kept for the player";
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
}

TEST_F(PrefsTest, UnwritableFolderFails) {
    EXPECT_FALSE(Prefs::open("/proc/tumblefist-cannot-be-here"));
    EXPECT_FALSE(Prefs::isOpen());
    Prefs::setInt("x", 1); // logged, not kept, no crash
    EXPECT_EQ(Prefs::getInt("x", 9), 9);
}

} // namespace
