// The preference store: typed values, durability across processes and kills, damaged stores kept
// byte for byte, unavailable stores left alone, one game per profile, and writes that fail.
#include "platform/prefs/Prefs.h"
#include "platform/prefs/ProfileLock.h"
#include "tests/support/EngineTest.h"

#include <sqlite3.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::Prefs;
using engine::PrefsOpenStatus;
namespace fs = std::filesystem;

namespace {

using tftest::fileBytes;

// Opening the stream truncates an existing file, and its destructor flushes and closes it, so the
// new bytes can be read back as soon as this returns.
void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream f(file, std::ios::binary);
    f << bytes;
}

// Runs statements on a store of its own, outside the game's connection.
struct Sql {
    // Held for the object's lifetime. Tests put an Sql in a block of its own so that leaving the
    // block closes the connection, which also gives up any lock it still holds.
    sqlite3* db = nullptr;
    // sqlite3_open creates the file when there is none, which is how rollbackStore starts a store
    // from nothing.
    explicit Sql(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~Sql() { sqlite3_close(db); }
    // A failed ASSERT returns from this operator and marks the test as failed, but the caller goes
    // on with its next line.
    void operator()(const std::string& sql) const {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
    }
};

// Finds the stores moved aside in `folder`. A write-ahead log moved along with its store is
// skipped by its extension, so one damaged store counts as one file.
std::vector<fs::path> asideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".damaged-") != std::string::npos &&
            e.path().extension() != ".sqlite3-wal")
            found.push_back(e.path());
    return found;
}

// Runs `body` in a child process and returns its exit code (the child's asserts end it with 1).
int inChild(const std::function<int()>& body) {
    // The child gets a copy of the whole test state, so what it does to Prefs, its user id or its
    // limits does not reach the parent. Changes to files do.
    pid_t child = ::fork();
    if (child == 0) {
        // The child leaves through _exit, which runs no destructors or exit handlers on its copy
        // of the parent's fixtures. A failed EXPECT inside `body` wins over the code it returned.
        const int code = body();
        ::_exit(::testing::Test::HasFailure() ? 1 : code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives 100 plus the signal number, for example 109 for SIGKILL (9),
    // so a crash cannot pass for exit code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

class PrefsTest : public ::testing::Test {
  protected:
    // Tests that meet a locked store would otherwise sit out the 3000 ms that TearDown puts back.
    void SetUp() override { Prefs::setLockWait(std::chrono::milliseconds(150)); }
    // Prefs is one store per process, so an open store or a changed wait would carry over into the
    // next test. The fixture's members, the folder among them, are destroyed after this, when the
    // store is already closed.
    void TearDown() override {
        Prefs::close();
        Prefs::setLockWait(std::chrono::milliseconds(3000));
    }
    fs::path store() const { return folder.path() / Prefs::kFileName; }
    // A store the game wrote, closed again, holding Money = 1234.
    void makeGameStore() {
        // The ASSERT ends just this helper when the open fails; the calling test continues.
        ASSERT_TRUE(Prefs::open(folder.path()));
        Prefs::setInt("Money", 1234);
        Prefs::close();
    }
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
    // Setting a text under LevelId replaces the int 7 stored above, so the int read that follows
    // falls back to its default of 3.
    Prefs::setString("LevelId", "text"); // a key holds one value
    EXPECT_EQ(Prefs::getInt("LevelId", 3), 3);
    Prefs::deleteKey("Volume");
    EXPECT_FALSE(Prefs::hasKey("Volume"));
    Prefs::deleteAll();
    EXPECT_FALSE(Prefs::hasKey("Name"));
}

TEST_F(PrefsTest, ValuesSurviveReopening) {
    makeGameStore();
    const auto opened = Prefs::open(folder.path());
    EXPECT_EQ(opened.status, PrefsOpenStatus::Opened);
    EXPECT_EQ(Prefs::getInt("Money"), 1234);
}

// The writer thread writes the changes in the order they were made: a kill loses none that was
// reported written, and what is on disk is always everything up to some change.
TEST_F(PrefsTest, KilledWriterLosesNothingReportedWrittenAndKeepsTheOrder) {
    // The pipe carries the number of each change the child was told is written, so the parent
    // knows what must be on disk after the kill.
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFd[0]);
        if (!Prefs::open(folder.path())) ::_exit(3);
        // The loop has no end of its own: the child writes k0, k1, k2 and so on until the parent
        // kills it.
        for (int i = 0;; ++i) {
            Prefs::setInt("k" + std::to_string(i), i);
            // The callback captures i by value, because the loop has moved on by the time the
            // change is written. Sending the int from here, not right after setInt, makes it a
            // report of a finished write.
            Prefs::afterWritten([fd = pipeFd[1], i] {
                if (::write(fd, &i, sizeof i) != sizeof i) ::_exit(4);
            });
            Prefs::update();
        }
    }
    ::close(pipeFd[1]);
    // The parent has closed its own write end, so once the child is dead and the pipe is drained,
    // read returns 0 and the second loop ends.
    int last = -1, got = 0;
    // Waits until change 200 is reported, so the kill lands in the middle of a long run of writes.
    // If the child ends early the read fails and the check on `last` below catches it.
    while (last < 200 && ::read(pipeFd[0], &got, sizeof got) == sizeof got)
        last = got;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Whatever the child reported after the kill was sent may also be there; read the rest.
    while (::read(pipeFd[0], &got, sizeof got) == sizeof got)
        last = got;
    ::close(pipeFd[0]);
    ASSERT_GE(last, 200);
    // The killed game's profile lock went with it.
    ASSERT_TRUE(Prefs::open(folder.path()));
    for (int i = 0; i <= last; ++i)
        ASSERT_EQ(Prefs::getInt("k" + std::to_string(i), -1), i) << "write " << i << " lost";
    // Changes after `last` may have reached the disk without being reported, so count on from
    // there to the first missing key.
    int stored = last + 1;
    while (Prefs::hasKey("k" + std::to_string(stored)))
        ++stored;
    // Keys without a gap make both numbers equal. If k0 to k205 and k207 were stored, the count
    // would stop at 206 while the store holds 207 keys.
    EXPECT_EQ(Prefs::keys().size(), static_cast<std::size_t>(stored))
        << "a later write is there without an earlier one";
}

// Damaged stores: each is moved aside exactly as it was and a fresh store takes its place.
struct Damage {
    // Becomes part of the test's name, so it must be unique in the list and made of letters and
    // digits, as GoogleTest requires.
    const char* name;
    // Writes the damaged store at the path it is given. It must close its connections before it
    // returns, since the test then reads the file and opens it through Prefs.
    std::function<void(const fs::path&)> make;
    const char* reason; // part of the line that reports it
};

class DamagedStore : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, IsKeptByteForByteAndReplaced) {
    GetParam().make(store());
    // Read before the open, as the reference for the file moved aside. An empty file would make
    // that comparison prove nothing.
    const std::string before = fileBytes(store());
    ASSERT_FALSE(before.empty());

    const auto opened = Prefs::open(folder.path());
    ASSERT_EQ(opened.status, PrefsOpenStatus::Replaced) << opened.message;
    EXPECT_NE(opened.message.find(GetParam().reason), std::string::npos) << opened.message;
    const auto aside = asideFiles(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fileBytes(aside[0]) == before) << "the damaged store is not what it was";
    // Exactly one line is logged for the whole replacement, and it must name the new path so that
    // a player can find the old store.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.entries()[0].text.find(aside[0].string()), std::string::npos) << log.entries()[0].text;

    // The replacement has to be a working store: it takes a value, and the next open reports
    // Opened, not Replaced again.
    Prefs::setInt("Fresh", 1);
    Prefs::close();
    ASSERT_EQ(Prefs::open(folder.path()).status, PrefsOpenStatus::Opened);
    EXPECT_EQ(Prefs::getInt("Fresh"), 1);
}

// A store in the older rollback-journal layout, which SQLite's switch to WAL would rewrite.
void rollbackStore(const fs::path& file, const std::string& schema) {
    // The connection closes when this function returns, so the caller finds a finished file that
    // nobody holds.
    Sql sql(file);
    sql("PRAGMA journal_mode=DELETE;");
    sql(schema);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, DamagedStore,
    ::testing::Values(
        Damage{"NotADatabase",
               [](const fs::path& f) { writeFile(f, "this is not a database, it is what is left of one"); },
               "file is not a database"},
        Damage{"FailsIntegrityCheck",
               [](const fs::path& f) {
                   // The schema is the one the game accepts, so the scribbled bytes are the sole
                   // reason to refuse this store.
                   rollbackStore(f,
                                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);");
                   {
                       // The inner block closes the connection before the file is read and
                       // rewritten as plain bytes.
                       Sql sql(f);
                       // One transaction around the 400 inserts means one commit to disk in place
                       // of 400.
                       sql("BEGIN;");
                       for (int i = 0; i < 400; ++i)
                           sql("INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 2, '" +
                               std::string(40, static_cast<char>('a' + i % 26)) + "');");
                       sql("COMMIT;");
                   }
                   // Scribble over the middle of the file, keeping the header sound.
                   std::string bytes = fileBytes(f);
                   // Overwrites bytes 8192 to 11191. The 400 rows hold 40 characters each, 16000
                   // bytes before keys and overhead, so the file reaches past that range. SQLite
                   // still recognises the file by its untouched start, and the damage shows up in
                   // the integrity check.
                   for (std::size_t i = 4096 * 2; i < 4096 * 2 + 3000 && i < bytes.size(); ++i)
                       bytes[i] = static_cast<char>(i * 7);
                   writeFile(f, bytes);
               },
               "was damaged ("},
        Damage{"UnknownTable", [](const fs::path& f) { rollbackStore(f, "CREATE TABLE saves(slot, data);"); },
               "unknown schema: table 'saves'"},
        Damage{"UnknownColumns", [](const fs::path& f) { rollbackStore(f, "CREATE TABLE prefs(k, v);"); },
               "unknown schema: prefs(k,v)"},
        Damage{"NewerSchemaVersion",
               [](const fs::path& f) {
                   // The table is exactly the known one, so the version number alone must be
                   // enough to turn the store down.
                   rollbackStore(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                                    "PRAGMA user_version=9;");
               },
               "unknown schema version 9"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Unavailable stores: locked, read-only, out of room, unreadable. Each is left exactly as it
// was, nothing is moved aside, and the one line says why.
class UnavailableStore : public PrefsTest {
  protected:
    // `before` is the store's content ahead of the open that gave `opened`. The check covers the
    // result, the file's bytes, the absence of a moved copy and that Prefs stayed closed. Inside
    // inChild its failures reach the parent as exit code 1.
    void expectUntouched(const std::string& before, const engine::PrefsOpenResult& opened,
                         const char* reason) {
        EXPECT_EQ(opened.status, PrefsOpenStatus::Unavailable);
        EXPECT_NE(opened.message.find(reason), std::string::npos) << opened.message;
        // The reason must fit on a single line of the log.
        EXPECT_EQ(opened.message.find('\n'), std::string::npos);
        EXPECT_TRUE(fileBytes(store()) == before) << "an unavailable store was changed";
        EXPECT_TRUE(asideFiles(folder.path()).empty()) << "an unavailable store was moved aside";
        EXPECT_FALSE(Prefs::isOpen());
    }
};

TEST_F(UnavailableStore, HeldInExclusiveLockingModeByAnotherProgram) {
    makeGameStore();
    {
        Sql other(store());
        // With a write-ahead log, BEGIN EXCLUSIVE by itself still lets other connections read.
        // Exclusive locking mode keeps them out altogether.
        other("PRAGMA locking_mode=EXCLUSIVE;");
        other("BEGIN EXCLUSIVE;");
        const std::string before = fileBytes(store());
        const auto started = std::chrono::steady_clock::now();
        const auto opened = Prefs::open(folder.path());
        expectUntouched(before, opened, "it is locked by another program");
        // SetUp made the lock wait 150 ms, so two seconds leave room for a slow machine and still
        // catch an open that hangs.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2))
            << "the wait is bounded";
        // In exclusive locking mode the lock outlives the COMMIT. It goes when the block ends and
        // the connection closes, which is why the second open comes after the block.
        other("COMMIT;");
    }
    ASSERT_EQ(Prefs::open(folder.path()).status, PrefsOpenStatus::Opened);
    EXPECT_EQ(Prefs::getInt("Money"), 1234) << "progress is still there once the lock is gone";
}

TEST_F(UnavailableStore, OlderRollbackStoreWithAReaderOpen) {
    rollbackStore(store(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                           "INSERT INTO prefs VALUES('Money', 0, 77);");
    {
        Sql reader(store());
        // BEGIN alone takes no lock. The SELECT takes a shared one and the open transaction keeps
        // it until COMMIT, which is enough to block the switch to WAL, as that needs the file to
        // itself.
        reader("BEGIN; SELECT count(*) FROM prefs;");
        const std::string before = fileBytes(store());
        expectUntouched(before, Prefs::open(folder.path()), "it is locked by another program");
        reader("COMMIT;");
    }
    ASSERT_EQ(Prefs::open(folder.path()).status, PrefsOpenStatus::Opened);
    // The row put in with plain SQL is read as an int, so a store in the old layout keeps its
    // values once it can be opened.
    EXPECT_EQ(Prefs::getInt("Money"), 77);
}

TEST_F(UnavailableStore, WalFileThatIsAFolder) {
    makeGameStore();
    // The closed store has left no log behind, so the name is free for a folder. SQLite then
    // cannot open its log there, though the store itself is sound.
    fs::create_directory(folder.path() / "prefs.sqlite3-wal");
    expectUntouched(fileBytes(store()), Prefs::open(folder.path()), "unable to open database file");
}

TEST_F(UnavailableStore, ReadOnlyAndUnreadableFiles) {
    makeGameStore();
    const std::string before = fileBytes(store());
    // The child may run as another user. Opening the folder and the lock file to everybody leaves
    // the store's own mode as the one thing in its way.
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(folder.path() / engine::ProfileLock::kFileName, fs::perms::all);
    for (fs::perms mode :
         {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::perms::none}) {
        fs::permissions(store(), mode);
        // Permissions bind only a user without the power to override them.
        EXPECT_EQ(inChild([&] {
                      // Root ignores file modes, so the child gives root up first. The group must
                      // change before the user, because without root it could no longer be
                      // changed. Exit code 2 means this step failed.
                      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
                      const auto opened = Prefs::open(folder.path());
                      EXPECT_EQ(opened.status, PrefsOpenStatus::Unavailable);
                      EXPECT_NE(opened.message.find("cannot be read and written (Permission denied)"),
                                std::string::npos)
                          << opened.message;
                      return 0;
                  }),
                  0);
        EXPECT_TRUE(fileBytes(store()) == before);
        EXPECT_TRUE(asideFiles(folder.path()).empty());
    }
    fs::permissions(store(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(UnavailableStore, WritesRefusedAtStart) {
    makeGameStore();
    const std::string before = fileBytes(store());
    // A file-size limit makes every write past it fail as it would on a full disk.
    EXPECT_EQ(inChild([&] {
                  // The default action of SIGXFSZ ends the process. With the signal ignored, a
                  // write past the limit returns an error that SQLite can report.
                  std::signal(SIGXFSZ, SIG_IGN);
                  // The limit is 1000 bytes per file, soft and hard. It is set in the child
                  // because an ordinary process cannot raise a hard limit again, and the parent
                  // still has to open the store below.
                  rlimit limit{1000, 1000};
                  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
                  expectUntouched(before, Prefs::open(folder.path()), "the disk is full");
                  return 0;
              }),
              0);
    ASSERT_EQ(Prefs::open(folder.path()).status, PrefsOpenStatus::Opened);
    EXPECT_EQ(Prefs::getInt("Money"), 1234);
}

TEST_F(PrefsTest, UnwritableFolderFails) {
    // The kernel lets no one create folders in /proc, not even root, so this fails whichever user
    // runs the tests.
    EXPECT_FALSE(Prefs::open("/proc/tumblefist-cannot-be-here"));
    EXPECT_FALSE(Prefs::isOpen());
    Prefs::setInt("x", 1); // logged, not kept, no crash
    EXPECT_EQ(Prefs::getInt("x", 9), 9);
}

// One game per profile.
TEST_F(PrefsTest, SecondGameOnAProfileIsTurnedAway) {
    ASSERT_TRUE(Prefs::open(folder.path()));
    Prefs::setInt("Money", 5);
    // Built before the fork, so getpid gives the parent, the process that holds the profile.
    const std::string expected =
        "this profile is in use by another Tumblefist, pid " + std::to_string(::getpid());
    EXPECT_EQ(inChild([&] {
                  const auto opened = Prefs::open(folder.path());
                  EXPECT_EQ(opened.status, PrefsOpenStatus::Unavailable);
                  EXPECT_NE(opened.message.find(expected), std::string::npos) << opened.message;
                  return 0;
              }),
              0);
    // The refused open in the child must not have disturbed the store the parent has open.
    EXPECT_EQ(Prefs::getInt("Money"), 5);
    Prefs::close();
    // Once the first game has closed the profile, the next one gets it.
    EXPECT_EQ(inChild([&] { return Prefs::open(folder.path()) ? 0 : 3; }), 0);
}

TEST_F(PrefsTest, LockLeftByAKilledGameIsTakenOver) {
    // The file names a process but nobody holds a lock on it. A leftover number must not keep the
    // game out.
    writeFile(folder.path() / engine::ProfileLock::kFileName, "999999\n");
    ASSERT_TRUE(Prefs::open(folder.path()));
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Info, "Took over the profile lock left by Tumblefist pid 999999"));
    // The new owner's id replaces the old one completely, with no digits of 999999 left over.
    EXPECT_EQ(fileBytes(folder.path() / engine::ProfileLock::kFileName), std::to_string(::getpid()) + "\n");
}

// Writes that fail while the game runs wait in memory, are read back from there, are reported
// once, and reach the store when it takes writes again.
TEST_F(PrefsTest, WriteBlockedByAnotherProgramWaitsAndIsWrittenLater) {
    makeGameStore();
    ASSERT_TRUE(Prefs::open(folder.path()));
    {
        Sql other(store());
        // BEGIN IMMEDIATE takes SQLite's single write lock at once, without having to change
        // anything, and leaves readers alone.
        other("BEGIN IMMEDIATE;");
        Prefs::setInt("Money", 1300);
        EXPECT_EQ(Prefs::pendingWrites(), 1u);
        EXPECT_EQ(Prefs::getInt("Money"), 1300) << "the game goes on with the value it wrote";
        // The 600 ms are longer than the 150 ms lock wait from SetUp, so the writer has given up
        // at least once and set the problem text by the time flush returns false.
        EXPECT_FALSE(Prefs::flush(std::chrono::milliseconds(600)));
        // rfind from position 0 equals 0 just when the text starts with these words; whatever
        // follows them is not checked.
        EXPECT_EQ(
            Prefs::writeProblem().rfind("Progress could not be saved: it is locked by another program", 0),
            0u)
            << Prefs::writeProblem();
        Prefs::setInt("LevelId", 4);
        // The failed change stays in the queue, so the new one makes two.
        EXPECT_EQ(Prefs::pendingWrites(), 2u);
        EXPECT_FALSE(Prefs::retryPending());
        EXPECT_FALSE(Prefs::flush(std::chrono::milliseconds(600)));
        // Two flushes and a retry have failed by now, yet a single error line is allowed for the
        // whole blockage.
        int errors = 0;
        for (const auto& e : log.entries())
            errors += e.level == engine::LogLevel::Error ? 1 : 0;
        EXPECT_EQ(errors, 1) << "reported once, not on every write";
        other("COMMIT;");
    }
    EXPECT_TRUE(Prefs::flush(std::chrono::seconds(5)));
    EXPECT_EQ(Prefs::pendingWrites(), 0u);
    EXPECT_TRUE(Prefs::writeProblem().empty());
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Info, "Preference store: the values that waited are written now"));
    // Closing and reopening makes the reads below come from the disk, not from values still held
    // in memory.
    Prefs::close();
    ASSERT_TRUE(Prefs::open(folder.path()));
    EXPECT_EQ(Prefs::getInt("Money"), 1300);
    EXPECT_EQ(Prefs::getInt("LevelId"), 4);
}

// Another program's lock holds the writer, never the game: changes and reads return at once.
TEST_F(PrefsTest, ALockNeverHoldsUpTheCaller) {
    // Raised from the fixture's 150 ms to 3000 ms, so that even one change waiting for the lock
    // would break the one-second limit below.
    Prefs::setLockWait(std::chrono::milliseconds(3000));
    makeGameStore();
    ASSERT_TRUE(Prefs::open(folder.path()));
    Sql other(store());
    other("BEGIN IMMEDIATE;");
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) {
        Prefs::setInt("Money", i);
        EXPECT_EQ(Prefs::getInt("Money"), i);
    }
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, std::chrono::milliseconds(1000)) << "a change waited on the lock";
    other("COMMIT;");
    EXPECT_TRUE(Prefs::flush(std::chrono::seconds(10)));
    Prefs::close();
    // Reads through a separate connection, after Prefs has closed, to see what is really in the
    // file.
    Sql check(store());
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(check.db, "SELECT value FROM prefs WHERE key='Money'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 49) << "the last change is the one on disk";
    // sqlite3_close refuses a connection that still has an unfinished statement, so this must come
    // before `check` is destroyed.
    sqlite3_finalize(s);
}

// The write-ahead log is copied into the store and cut back often enough that the store needs
// little room beside its own size (SQLite's default lets it grow to 4 MB).
TEST_F(PrefsTest, WriteAheadLogStaysSmall) {
    ASSERT_TRUE(Prefs::open(folder.path()));
    std::uintmax_t largest = 0;
    for (int i = 0; i < 2000; ++i) {
        // The 300 keys are overwritten again and again: the live values stay near 60,000 bytes
        // while 400,000 bytes are set in all. A log that was never cut back would outgrow the
        // limit of 163,840.
        Prefs::setString("key" + std::to_string(i % 300), std::string(200, static_cast<char>('a' + i % 26)));
        // Measures after every hundredth change (i = 99, 199, up to 1999), once the flush has put
        // the changes on disk.
        if (i % 100 != 99) continue;
        ASSERT_TRUE(Prefs::flush(std::chrono::seconds(10)));
        std::error_code ec;
        // With an error code, file_size does not throw for a missing log but returns the largest
        // possible number, which then fails the upper limit below.
        largest = std::max(largest, fs::file_size(folder.path() / "prefs.sqlite3-wal", ec));
    }
    EXPECT_GT(largest, 0u);
    EXPECT_LE(largest, 160u * 1024) << "the log grew to " << largest << " bytes";
    Prefs::close();
    EXPECT_FALSE(fs::exists(folder.path() / "prefs.sqlite3-wal")) << "all of it is in the store at close";
}

TEST_F(PrefsTest, ClosingWithWritesStillRefusedSaysWhichAreLost) {
    ASSERT_TRUE(Prefs::open(folder.path()));
    Sql other(store());
    other("BEGIN IMMEDIATE;");
    Prefs::setInt("Money", 9);
    // Deleting a key that was never stored still counts as a change waiting to be written.
    Prefs::deleteKey("SkinId");
    // Limits how long close keeps trying while the lock is held. The setting outlasts the test, so
    // it is put back to 10000 ms afterwards.
    Prefs::setCloseWait(std::chrono::milliseconds(400));
    EXPECT_EQ(Prefs::close(), (std::vector<std::string>{"Money", "SkinId"}));
    Prefs::setCloseWait(std::chrono::milliseconds(10000));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "Preference store closed with 2 values it could not write: 'Money', 'SkinId'"));
    other("ROLLBACK;");
}

// A record that cannot be read is copied, byte for byte, into the store's own `recovered` table
// before anything overwrites it; a store holding that table is still a sound one.
TEST_F(PrefsTest, KeptRecordsAreInTheRecoveredTable) {
    ASSERT_TRUE(Prefs::open(folder.path()));
    Prefs::setString("Stats_cr", "bad bytes");
    EXPECT_TRUE(Prefs::keepAside("Stats_cr", "Expected a JSON object."));
    EXPECT_TRUE(Prefs::keepAside("Stats_cr", "Expected a JSON object.")) << "the same bytes are kept once";
    EXPECT_FALSE(Prefs::keepAside("Missing_cr", "nothing there"));
    // Comes after keepAside, which copies the value the key holds at that moment. The old text
    // must remain in `recovered` and the new one in `prefs`.
    Prefs::setString("Stats_cr", "fresh");
    Prefs::close();
    {
        Sql sql(store());
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(sql.db, "SELECT key, value, reason FROM recovered", -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "Stats_cr");
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), "bad bytes");
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)), "Expected a JSON object.");
        // A second row would mean that the repeated keepAside stored the same bytes twice.
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
    }
    // An extra table such as 'saves' gets a store replaced, so this shows that `recovered` is
    // accepted as part of the schema.
    EXPECT_EQ(Prefs::open(folder.path()).status, PrefsOpenStatus::Opened);
    EXPECT_EQ(Prefs::getString("Stats_cr"), "fresh");
}

// A lock file held by a program that wrote no process id in it names none ("pid 0" was said).
TEST_F(PrefsTest, LockHeldByAnotherProgramNamesNoProcess) {
    // `ready` tells the parent that the lock is taken, and `release` keeps the child alive, and
    // the lock with it, until the parent has finished checking.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const fs::path lockFile = folder.path() / engine::ProfileLock::kFileName;
    const pid_t holder = ::fork();
    if (holder == 0) {
        // Creates the lock file empty and never writes an id into it, which is the case under
        // test.
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
        const char c = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        char done = 0;
        // Blocks until the parent writes its byte. The lock is dropped when the process exits and
        // its descriptor closes.
        if (::read(release[0], &done, 1) < 0) ::_exit(1);
        ::_exit(0);
    }
    char c = 0;
    // Without this wait the parent could open the profile before the child has locked it.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    const auto opened = Prefs::open(folder.path());
    EXPECT_EQ(opened.status, PrefsOpenStatus::Unavailable);
    EXPECT_NE(opened.message.find("this profile is in use: its lock file " + lockFile.string() +
                                  " is held by another program"),
              std::string::npos)
        << opened.message;
    EXPECT_EQ(opened.message.find("pid"), std::string::npos) << opened.message;
    ASSERT_EQ(::write(release[1], "x", 1), 1);
    ::waitpid(holder, nullptr, 0);
    // The child has been waited for, so its lock is certainly gone.
    EXPECT_TRUE(Prefs::open(folder.path()));
}

// A long stored text is cut in the warning line that shows it.
TEST_F(PrefsTest, LongStoredTextsAreCutInLogLines) {
    // Opening once creates the prefs table that the plain INSERT below needs.
    ASSERT_TRUE(Prefs::open(folder.path()));
    Prefs::close();
    {
        Sql sql(store());
        // 1 << 20 is 1,048,576 sevens, and the closing x makes 1,048,577 bytes, the size the log
        // line must give. The x also keeps the text from being a valid number.
        sql("INSERT INTO prefs VALUES('Money', 0, '" + std::string(1 << 20, '7') + "x');");
    }
    ASSERT_TRUE(Prefs::open(folder.path()));
    // Drops whatever the two opens logged, so that the one entry counted below comes from reading
    // the value.
    log.clear();
    EXPECT_EQ(Prefs::getIntInRange("Money", 5, 0, 100), 5);
    ASSERT_EQ(log.entries().size(), 1u);
    const std::string& line = log.entries()[0].text;
    EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
    EXPECT_NE(line.find("... (1048577 bytes)"), std::string::npos) << line.substr(0, 300);
}

} // namespace
