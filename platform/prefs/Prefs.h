#pragma once
// The key-value preference store: integers, floats and strings by key, kept in SQLite in the
// player's profile folder. The whole store is read at open and every read is served from memory;
// every change is handed to a writer thread (PrefsWriter) that writes the changes in the order
// they were made, so a frame never waits on the disk or on another program's lock, and a crash
// never leaves a later change on disk without an earlier one. A key holds one value; writing
// another type replaces it, and reading it as a different type gives the default.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What opening the store found.
enum class PrefsOpenStatus {
    Opened,      // the store was sound (or there was none yet)
    Replaced,    // the store was damaged: it is kept aside byte for byte and a fresh one is open
    Unavailable, // the store is locked, busy, read-only, out of disk or not ours to open; it is untouched
};

struct PrefsOpenResult {
    PrefsOpenStatus status = PrefsOpenStatus::Unavailable;
    // One line for the player: why the store is unavailable, or where the damaged one was kept.
    std::string message;
    explicit operator bool() const { return status != PrefsOpenStatus::Unavailable; }
};

// One stored value with its key, as a whole store is copied (replays carry the store they began with).
struct StoredPref {
    enum class Kind { Int = 0, Float = 1, String = 2 };
    std::string key;
    Kind kind = Kind::Int;
    std::int64_t intValue = 0;
    double floatValue = 0;
    std::string text;
    bool operator==(const StoredPref&) const = default;
};

class Prefs {
  public:
    // Opens (or creates) the store in `folder` and takes the profile's lock, so that one game at
    // a time plays on a profile. A store that is damaged (not a database, failing its integrity
    // check, or of a schema this game does not know) is moved aside under a time-stamped name
    // before anything writes to it, reported, and replaced by a fresh one. A store that is only
    // unavailable is waited for (see setLockWait) and then left exactly as it was.
    static PrefsOpenResult open(const std::filesystem::path& folder);
    // Opens a store that lives only in memory (tests and tools).
    static void openInMemory();
    // Writes what is still waiting (see pendingWrites), trying for up to the close wait (see
    // setCloseWait), copies the write-ahead log into the store, then closes the store and drops
    // the lock. Returns the keys whose values could not be written (also logged as an error).
    static std::vector<std::string> close();
    static bool isOpen();
    // The folder of the open store (empty for an in-memory one).
    static std::filesystem::path folder();

    // A stored whole number beyond the int range reads as the nearest end of it, and a float
    // beyond the float range as the largest float, each with a warning; a value that is no
    // number (text, NaN) or of the other kind reads as the default.
    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.f);
    // The same for a number the game gives a range: a stored value outside lo..hi (an infinity
    // too) reads as the nearer end and a value that is no number, or of another type, as the
    // default; either is logged as a warning.
    static int getIntInRange(std::string_view key, int defaultValue, int lo, int hi);
    static float getFloatInRange(std::string_view key, float defaultValue, float lo, float hi);
    static std::string getString(std::string_view key, std::string_view defaultValue = "");
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    // Every stored value, ordered by key.
    static std::vector<StoredPref> snapshot();
    // Replaces the whole store with these values (in one transaction).
    static void restore(const std::vector<StoredPref>& values);
    // Every stored key, in order.
    static std::vector<std::string> keys();
    // Copies the stored bytes of `key` into the store's `recovered` table (with `reason` and the
    // time), before anything overwrites them: a record that could not be read is kept for the
    // player. The same bytes are kept once. False when the key holds nothing.
    static bool keepAside(std::string_view key, std::string_view reason);
    // Kept for callers that save explicitly; every change is already on its way to the disk.
    static void save() {}

    // Changes not on disk yet: on their way, or waiting because a write failed for a reason that
    // may pass (a lock, a full disk, an I/O error); they are read back from memory meanwhile and
    // tried again a little later. The number of keys still waiting:
    static std::size_t pendingWrites();
    // Tries the waiting writes again now; true when none is left.
    static bool retryPending();
    // Waits until every change made so far is on disk, for at most `limit`; true when it is.
    static bool flush(std::chrono::milliseconds limit);
    // Copies the write-ahead log into the store, so that the next writes start it again from its
    // beginning (at each level end; close does the same).
    static void checkpoint();
    // Runs `then` once every change made so far is on disk (at once when it already is), from
    // update() on the main thread: a win is told only once it is stored. Dropped at close when
    // those changes could not be written.
    static void afterWritten(std::function<void()> then);
    // Once a frame on the main thread: logs what the writer has to say and runs what waited.
    static void update();
    // One line for the player while writes are failing ("Progress could not be saved: ..."),
    // empty once everything that waited has been written after all. The game shows it on screen.
    static const std::string& writeProblem();

    // How long a locked store is waited for, when opening it and on each write (3 s unless set).
    static void setLockWait(std::chrono::milliseconds wait);
    // How long close tries to write what still waits (10 s unless set).
    static void setCloseWait(std::chrono::milliseconds wait);

    // The file name of the store inside its folder.
    static constexpr const char* kFileName = "prefs.sqlite3";
    // The version of the store's layout, kept in its user_version; 0 is a store made before the
    // version was written, with the same layout.
    static constexpr int kSchemaVersion = 1;
};

// The default profile folder: $XDG_DATA_HOME/tumblefist, else ~/.local/share/tumblefist; empty
// when neither names an absolute folder (HOME unset or empty).
std::filesystem::path defaultProfileFolder();

// A stored text as a log line shows it: at most `most` bytes, then how long it is.
std::string cutForLog(std::string_view text, std::size_t most = 120);

} // namespace engine
