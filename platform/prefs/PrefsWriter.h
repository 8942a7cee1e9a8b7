#pragma once
// The preference store's writer. The game's changes wait here in the order they were made and a
// thread of their own writes them, so a frame never waits on another program's lock or on the
// disk. Everything waiting goes into one transaction (synchronous=FULL), so a change is never on
// disk without every change made before it. A write that fails for a reason that may pass (a lock,
// a full disk, an I/O error) keeps its changes waiting and is tried again a little later.
#include "platform/prefs/Prefs.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

using PrefValue = std::variant<int, double, std::string>;

// A stored record that could not be read, kept byte for byte before anything overwrites it.
struct KeptRecord {
    std::string key;
    std::string bytes;
    std::string reason;
};

// Changes written together, in one transaction.
struct PrefsBatch {
    bool clearAll = false; // every key goes before the values below are written
    std::map<std::string, std::optional<PrefValue>, std::less<>> values; // an absent value deletes its key
    std::vector<KeptRecord> kept;
    bool checkpoint = false;      // copy the write-ahead log into the store afterwards
    std::uint64_t lastChange = 0; // the number of the newest change in it

    bool empty() const { return !clearAll && values.empty() && kept.empty() && !checkpoint; }
    // Takes in the changes of a later batch (they win over this one's).
    void absorb(PrefsBatch&& later);
};

// A write failure that may pass: somebody else's lock, a full disk, an I/O error.
bool isPassingFailure(int code);
// The player's words for a failure on a connection (or on none), with SQLite's and the system's texts.
std::string describeFailure(sqlite3* db, int code);
std::string unavailableReason(int code, const std::string& sqliteText, int systemErrno);

class PrefsWriter {
  public:
    // Takes over `db`, an open connection with the store's layout made. Without a thread each
    // change is written at once, on the caller's thread (stores in memory).
    PrefsWriter(sqlite3* db, bool threaded, std::chrono::milliseconds lockWait);
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Hands changes to the writer; returns the number of the newest change.
    std::uint64_t submit(PrefsBatch&& changes);
    // The number of the newest change that is on disk.
    std::uint64_t written() const { return written_.load(); }
    std::uint64_t submitted() const { return submitted_; }
    // Keys (and kept records) that are not on disk yet.
    std::size_t waiting() const;
    // What the player is told while writes fail; empty while they succeed.
    std::string problem() const;
    // Tries what waits again now instead of at the next retry.
    void nudge();
    // Waits until every change handed over is on disk, for at most `limit`.
    bool waitWritten(std::chrono::milliseconds limit);
    // Writes what waits (trying for up to `limit`), stops the thread and closes the connection.
    // Returns the keys whose values could not be written.
    std::vector<std::string> stop(std::chrono::milliseconds limit);
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = static_cast<int>(wait.count()); }
    // Log lines of the writer's thread, handed to the main thread's log (which is not shared).
    std::vector<std::pair<bool, std::string>> takeMessages();

  private:
    struct Outcome {
        bool ok = false;
        std::string what, reason;          // what could not be written, and why
        std::vector<std::string> refusals; // values the store refused for good (dropped)
    };
    void run();
    // Takes what waits and writes it, with `lock` held on entry and on return (not meanwhile);
    // what could not be written waits again. True when it is on disk.
    bool attempt(std::unique_lock<std::mutex>& lock);
    // Writes one batch in one transaction (changes refused for good are dropped from it).
    Outcome commit(PrefsBatch& batch, int lockWaitMs);
    void say(bool error, std::string text);

    sqlite3* db_;
    bool threaded_;
    long owner_; // the process that made the writer: a forked child has no writer thread
    std::atomic<int> lockWait_;
    std::uint64_t submitted_ = 0;
    std::atomic<std::uint64_t> written_{0};

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    PrefsBatch queue_;                  // changes not yet taken by the writer
    std::vector<std::string> inFlight_; // keys being written (counted as waiting)
    std::string problem_;
    std::vector<std::pair<bool, std::string>> messages_; // (is an error, text)
    bool stopping_ = false;
    bool nudged_ = false;
    std::chrono::steady_clock::time_point deadline_{};
    std::thread thread_;
};

} // namespace engine
