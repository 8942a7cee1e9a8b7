// The saves under faults, with the game run as a player runs it: killed at random moments of an
// autoplay, a store locked by another program, a full disk, a folder without permission, and two
// games on one profile. After every fault the store is sound and what it holds never goes back.
#include "GameProcess.h"
#include "game/flow/GameContent.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using savetest::GameProcess;
using savetest::GameRun;
using savetest::runGame;

namespace {

using tftest::fileBytes;

// What a store on disk holds, read with SQLite itself (not through the game).
struct StoreView {
    bool sound = false;
    std::string problem;
    std::map<std::string, double> numbers;
    double number(const std::string& key) const {
        auto it = numbers.find(key);
        return it == numbers.end() ? 0 : it->second;
    }
};

StoreView readStore(const fs::path& file) {
    StoreView v;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        v.problem = sqlite3_errmsg(db);
        sqlite3_close(db);
        return v;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        v.problem = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    else
        v.problem = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    v.sound = v.problem == "ok";
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE kind IN (0, 1);", -1, &s, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            v.numbers[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_double(s, 1);
    else
        v.sound = false;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return v;
}

bool anythingMovedAside(const fs::path& folder) {
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

// The highest level number (from 1) that the analytics file reports as won, counting only lines
// that were written to their end.
int lastReportedWin(const fs::path& analytics) {
    std::ifstream f(analytics, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int best = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = all.substr(start, end - start);
        if (line.find(R"("event":"level_finish")") == std::string::npos ||
            line.find(R"("result":"win")") == std::string::npos)
            continue;
        const auto at = line.find(R"("level_number":)");
        if (at != std::string::npos) best = std::max(best, std::atoi(line.c_str() + at + 15));
    }
    return best;
}

// Progress as the store holds it; each part may only grow from one kill to the next.
struct Progress {
    double level = 0, money = 0, skins = 0, upgrades = 0;
    static Progress of(const StoreView& v) {
        Progress p;
        p.level = v.number("LevelId");
        p.money = v.number("Money");
        p.upgrades = v.number("PowerMultiple") + v.number("DefenceMultiple");
        for (int i = 1; i < 64; ++i)
            p.skins += v.number("Skin" + std::to_string(i));
        return p;
    }
};

class Faults : public ::testing::Test {
  protected:
    fs::path store() const { return profile.path() / engine::Prefs::kFileName; }
    std::vector<std::string> headless(std::vector<std::string> more = {}) const {
        std::vector<std::string> args{"--headless", "--profile", profile.path().string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Kills an autoplaying game at the moments `pickMoment` chooses, round after round on one
    // profile, and checks the store after each kill.
    void killRounds(int rounds, std::chrono::seconds budget,
                    const std::function<void(GameProcess&, std::mt19937&)>& pickMoment, unsigned seed) {
        ASSERT_TRUE(GameContent::ensureLoaded());
        const int levelCount = static_cast<int>(GameContent::levels().size());
        std::mt19937 random(seed);
        Progress before;
        const auto end = std::chrono::steady_clock::now() + budget;
        int done = 0, wins = 0;
        for (; done < rounds && std::chrono::steady_clock::now() < end; ++done) {
            GameProcess game(headless({"--autoplay", "--seed", std::to_string(seed + done)}));
            pickMoment(game, random);
            const GameRun run = game.kill();
            SCOPED_TRACE("round " + std::to_string(done));
            ASSERT_FALSE(run.contains("in use by another Tumblefist"))
                << "the killed game's lock was taken over";
            ASSERT_FALSE(run.contains("was damaged")) << run.output;
            ASSERT_FALSE(run.contains("ERROR: AddressSanitizer")) << run.output;
            ASSERT_FALSE(anythingMovedAside(profile.path()));
            if (!fs::exists(store())) continue; // killed before the store was made
            const StoreView view = readStore(store());
            ASSERT_TRUE(view.sound) << view.problem;
            const Progress now = Progress::of(view);
            const int reported = lastReportedWin(profile.path() / "analytics.jsonl");
            if (reported < levelCount) { // no wrap to the first level yet
                EXPECT_GE(now.level, before.level) << "the next level went back";
                EXPECT_GE(now.level, reported) << "a win was reported that the store does not have";
            }
            if (now.upgrades == before.upgrades) {
                EXPECT_GE(now.money, before.money) << "money went back";
            }
            EXPECT_GE(now.skins + 1e-4, before.skins) << "skin progress went back";
            wins = std::max(wins, reported);
            before = now;
        }
        EXPECT_GE(done, rounds / 4) << "too few rounds in the time given";
        RecordProperty("rounds", done);
        RecordProperty("wins", wins);
    }
    tftest::TempFolder profile;
};

// Kills at any moment: while starting, in the menu, in a fight, while paying, between levels.
TEST_F(Faults, KilledAtRandomMomentsOfAnAutoplay) {
    killRounds(
        40, 75s,
        [](GameProcess& game, std::mt19937& random) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<>(50, 2500)(random)));
        },
        1000);
}

// Kills right after a level ended: the win is reported only once it is stored, so a kill just
// after the report never finds the store without it.
TEST_F(Faults, KilledJustAfterALevelEnds) {
    killRounds(
        10, 90s,
        [](GameProcess& game, std::mt19937& random) {
            game.waitForOutput(R"("event":"level_finish")", 20s);
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<>(0, 20000)(random)));
        },
        2000);
}

TEST_F(Faults, TwoGamesOnOneProfile) {
    GameProcess first(headless({"--autoplay"}));
    ASSERT_TRUE(first.waitForOutput("Scene 'SampleScene' loaded", 30s)) << first.outputSoFar();
    const GameRun second = runGame(headless({"--frames", "5"}));
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(
        second.contains("this profile is in use by another Tumblefist, pid " + std::to_string(first.pid())))
        << second.output;
    EXPECT_FALSE(second.contains("Scene 'boot' loaded")) << "the second game does not start";
    const pid_t firstPid = first.pid();
    const GameRun killed = first.kill();
    EXPECT_EQ(killed.exitCode, 128 + SIGKILL) << "the first game played on meanwhile";
    const GameRun third = runGame(headless({"--frames", "5"}));
    EXPECT_EQ(third.exitCode, 0) << third.output;
    EXPECT_TRUE(
        third.contains("Took over the profile lock left by Tumblefist pid " + std::to_string(firstPid)))
        << third.output;
}

// Another program holding the store in exclusive locking mode, in a process of its own (a lock
// of this process would be dropped by the first file this process closes on the store).
class LockHolder {
  public:
    // `sql` takes the lock; by default the store held in exclusive locking mode with Money = 4321
    // written when it lets go.
    explicit LockHolder(const fs::path& file,
                        const char* sql = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                          "INSERT OR REPLACE INTO prefs VALUES('Money', 0, 4321);") {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            // The game's writer may be in the middle of a transaction at this moment: wait for it
            // (without this the lock was sometimes refused at once on a busy machine).
            const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                            sqlite3_busy_timeout(db, 10000) == SQLITE_OK &&
                            sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
            const char c = ok ? 'y' : 'n';
            if (::write(ready[1], &c, 1) != 1) ::_exit(1);
            char done = 0;
            if (::read(release_[0], &done, 1) < 0) ::_exit(1);
            sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        char c = 0;
        locked_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder() { release(); }
    bool locked() const { return locked_; }
    // Commits and lets go.
    void release() {
        if (pid_ <= 0) return;
        const char c = 'x';
        if (::write(release_[1], &c, 1) != 1) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool locked_ = false;
};

TEST_F(Faults, StoreLockedByAnotherProgram) {
    ASSERT_EQ(runGame(headless({"--frames", "3"})).exitCode, 0);
    LockHolder other(store());
    ASSERT_TRUE(other.locked());
    const std::string before = fileBytes(store());
    const auto started = std::chrono::steady_clock::now();
    const GameRun locked = runGame(headless({"--frames", "3"}));
    EXPECT_EQ(locked.exitCode, 1) << locked.output;
    EXPECT_TRUE(locked.contains("cannot be used: it is locked by another program")) << locked.output;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "the wait for the lock is bounded";
    EXPECT_TRUE(fileBytes(store()) == before);
    EXPECT_FALSE(anythingMovedAside(profile.path()));
    other.release();
    EXPECT_EQ(runGame(headless({"--frames", "3"})).exitCode, 0);
    EXPECT_EQ(readStore(store()).number("Money"), 4321) << "the progress is all there afterwards";
}

// Another program takes the store's write lock while the game plays and keeps it past the quit:
// the game plays on without waiting for it, waits at the quit, then fails the run with one line
// naming what is not saved. A win is reported only once it is stored.
TEST_F(Faults, StoreLockedWhilePlayingAndPastTheQuit) {
    ASSERT_EQ(runGame(headless({"--frames", "3"})).exitCode, 0);
    GameProcess game(headless({"--autoplay", "--seed", "9", "--frames", "2400"}));
    ASSERT_TRUE(game.waitForOutput("Scene 'SampleScene' loaded", 30s)) << game.outputSoFar();
    LockHolder other(store(), "BEGIN IMMEDIATE;");
    ASSERT_TRUE(other.locked());
    const GameRun run = game.wait(120s);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.contains("Waiting up to 10 s to save ")) << run.output;
    EXPECT_TRUE(run.contains("tumblefist: progress not saved: ")) << run.output;
    EXPECT_TRUE(run.contains("'LevelId'")) << run.output;
    EXPECT_TRUE(run.contains("(Progress could not be saved: it is locked by another program")) << run.output;
    EXPECT_FALSE(run.contains("Clean quit")) << run.output;
    other.release();
    const StoreView view = readStore(store());
    EXPECT_TRUE(view.sound) << view.problem;
    EXPECT_GE(view.number("LevelId"), lastReportedWin(profile.path() / "analytics.jsonl"))
        << "a win was reported that the store does not have";
    EXPECT_TRUE(run.contains("autoplay: level 1 won")) << "the game played on meanwhile\n" << run.output;
}

TEST_F(Faults, FolderWithoutPermission) {
    ASSERT_EQ(runGame(headless({"--frames", "3"})).exitCode, 0);
    const std::string before = fileBytes(store());
    // Permissions bind only a user without the power to override them.
    auto asPlayer = [] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    };
    fs::permissions(profile.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    const GameRun run = runGame(headless({"--frames", "3"}), asPlayer);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.contains("cannot be")) << run.output;
    EXPECT_TRUE(fileBytes(store()) == before);
    EXPECT_FALSE(anythingMovedAside(profile.path()));
    fs::permissions(profile.path(), fs::perms::owner_all);
}

// A folder of its own size: a tmpfs mounted in a private namespace where the system lets a user
// make one, else a file-size limit on the game, which makes writes fail the same way.
struct SmallDisk {
    static bool available() {
        static const bool ok = std::system("unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' "
                                           ">/dev/null 2>&1") == 0;
        return ok;
    }
    // Runs the game on a copy of `profile` on a tmpfs of `size` KiB, filled until `leaveKiB`
    // are free, and copies the store back to `profile` as prefs.sqlite3.after and the whole
    // folder to profile/after afterwards. With `during`, that runs in the shell while the game
    // plays: `booted` waits until the game has opened its store, `keepFull T` takes every byte
    // of the disk that is free, or freed, for T tenths of a second or until the game ends.
    static GameRun run(const fs::path& profile, int sizeKiB, int leaveKiB,
                       const std::vector<std::string>& args, const std::string& during = "") {
        std::string script =
            "set -e; m=$(mktemp -d); log=$m.log; mount -t tmpfs -o size=" + std::to_string(sizeKiB) +
            "k tmpfs $m; cp -a '" + profile.string() + "'/. $m/; " +
            "fill() { dd if=/dev/zero of=$m/fill$1 bs=1k count=$(( $(df -k --output=avail $m | tail -1) - $2 "
            ")) 2>/dev/null || true; }; "
            "keepFull() { i=1; while [ $i -le $1 ] && kill -0 $game 2>/dev/null; do fill $i 0; i=$((i+1)); "
            "sleep 0.1; done; }; "
            "booted() { until grep -q \"Scene 'boot' loaded\" $log || ! kill -0 $game 2>/dev/null; do sleep "
            "0.02; done; }; fill 0 " +
            std::to_string(leaveKiB) + "; set +e; ASAN_OPTIONS=detect_leaks=0 '" +
            savetest::gameExecutable().string() + "' --headless --profile $m";
        for (const std::string& a : args)
            script += " '" + a + "'";
        script += " >$log 2>&1 & game=$!; " + (during.empty() ? std::string(":") : during) +
                  "; wait $game; rc=$?; cat $log; cp $m/prefs.sqlite3 '" + profile.string() +
                  "'/prefs.sqlite3.after; rm -f $m/fill*; mkdir -p '" + profile.string() +
                  "'/after; cp -a $m/. '" + profile.string() + "'/after/; exit $rc";
        const std::string file = (profile / "disk.sh").string();
        std::ofstream(file) << script;
        GameProcess shell({}, [file] {
            ::execl("/usr/bin/unshare", "unshare", "-rm", "sh", file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        });
        return shell.wait(150s);
    }
};

#define REQUIRE_SMALL_DISK()                                                                                 \
    if (!SmallDisk::available())                                                                             \
    GTEST_SKIP() << "no private tmpfs here (unshare -rm and mount tmpfs are "                                \
                    "refused); the store's own tests bound its files"

TEST_F(Faults, FullDiskAtStart) {
    REQUIRE_SMALL_DISK();
    ASSERT_EQ(runGame(headless({"--frames", "3"})).exitCode, 0);
    const std::string before = fileBytes(store());
    const GameRun run = SmallDisk::run(profile.path(), 1024, 0, {"--frames", "3"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.contains("cannot be used: the disk is full")) << run.output;
    EXPECT_TRUE(fileBytes(profile.path() / "prefs.sqlite3.after") == before) << "the store was changed";
}

// On a disk with little room the store's log stays small, so every win is stored (SQLite's own
// default let the log grow to 4 MB, and saving stopped for good at the first level on 300 KB).
TEST_F(Faults, EveryWinIsStoredOnASmallDisk) {
    REQUIRE_SMALL_DISK();
    const GameRun run =
        SmallDisk::run(profile.path(), 300, 300, {"--autoplay", "--seed", "9", "--frames", "9000"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const int reported = lastReportedWin(profile.path() / "after" / "analytics.jsonl");
    EXPECT_GE(reported, 2) << run.output;
    EXPECT_EQ(readStore(profile.path() / "prefs.sqlite3.after").number("LevelId"), reported) << run.output;
    EXPECT_FALSE(run.contains("write failed")) << run.output;
}

// A disk that fills up while the game plays: the values wait in memory, the game says so, and
// once there is room again they are written, the wins with them.
TEST_F(Faults, DiskFillsUpWhilePlayingAndEmptiesAgain) {
    REQUIRE_SMALL_DISK();
    ASSERT_EQ(runGame(headless({"--frames", "3"})).exitCode, 0);
    const GameRun run =
        SmallDisk::run(profile.path(), 1024, 400, {"--autoplay", "--seed", "9", "--frames", "4000"},
                       "booted; keepFull 40; rm -f $m/fill[1-9]*");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.contains("Preference store write failed for ")) << run.output;
    EXPECT_TRUE(run.contains("the disk is full")) << run.output;
    EXPECT_TRUE(run.contains("Preference store: the values that waited are written now")) << run.output;
    const int reported = lastReportedWin(profile.path() / "after" / "analytics.jsonl");
    EXPECT_EQ(readStore(profile.path() / "prefs.sqlite3.after").number("LevelId"), reported);
}

// A disk that stays full to the end: the game waits, then fails the run with one line naming
// what was not saved; no win is reported that the store does not hold.
TEST_F(Faults, DiskFullAtQuitFailsTheRunAndSaysWhatIsLost) {
    REQUIRE_SMALL_DISK();
    ASSERT_EQ(runGame(headless({"--frames", "3"})).exitCode, 0);
    const GameRun run =
        SmallDisk::run(profile.path(), 1024, 400, {"--autoplay", "--seed", "9", "--frames", "3000"},
                       "booted; keepFull 100000");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.contains("tumblefist: progress not saved: ")) << run.output;
    EXPECT_TRUE(run.contains("(Progress could not be saved: the disk is full")) << run.output;
    EXPECT_FALSE(run.contains("Clean quit")) << run.output;
    const StoreView view = readStore(profile.path() / "prefs.sqlite3.after");
    EXPECT_TRUE(view.sound) << view.problem;
    EXPECT_GE(view.number("LevelId"), lastReportedWin(profile.path() / "after" / "analytics.jsonl"));
}

} // namespace
