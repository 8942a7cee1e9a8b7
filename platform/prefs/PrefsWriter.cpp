/*
 * Saves batches of preference changes to an SQLite database, on a background thread or, without
 * one, on the caller's. submit numbers a batch and folds it into queue_; then run, or the caller
 * itself, enters attempt, which takes the whole queue, releases mutex_ and has commit write it in
 * one transaction. Success advances written_; failure puts the batch back beneath whatever was
 * queued meanwhile. mutex_ guards the queue, the keys in flight, the messages and the stop flags,
 * while db_ is used outside it by whoever is in attempt. stop comes last: it drains or gives up
 * the queue, joins the thread and closes the connection.
 */
#include "platform/prefs/PrefsWriter.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// The first wait before a failed write is tried again, doubled up to the last.
constexpr std::chrono::milliseconds kFirstRetry{250};
constexpr std::chrono::milliseconds kLastRetry{2000};

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string utcStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    // gmtime_r fills a local struct; plain gmtime shares one buffer between threads, and this can
    // run on the writer's thread.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The result of one statement that writes, bound by `bind`.
template <class Bind> int step(sqlite3* db, const char* sql, Bind&& bind) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        bind(s);
        rc = sqlite3_step(s);
        // Folds SQLITE_DONE into SQLITE_OK so callers test for one success value. The extended
        // code is read before finalize and before any other call on the connection can replace it.
        rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
    }
    // Also reached when prepare failed: s is still null then, and finalizing null does nothing.
    sqlite3_finalize(s);
    return rc;
}

void bindText(sqlite3_stmt* s, int column, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. The copy is needed because a caller may
    // pass a temporary, as keepRecord does with utcStamp(), which is gone before the statement is
    // stepped.
    sqlite3_bind_text(s, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int writeValue(sqlite3* db, const std::string& key, const std::optional<PrefValue>& value) {
    if (!value)
        return step(db, "DELETE FROM prefs WHERE key=?1", [&](sqlite3_stmt* s) { bindText(s, 1, key); });
    return step(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                [&](sqlite3_stmt* s) {
                    bindText(s, 1, key);
                    // The stored kind is the variant's index: 0 for int, 1 for double, 2 for
                    // string, so 0.5 is stored with kind 1. Reordering PrefValue's alternatives
                    // would change what the rows already stored mean.
                    sqlite3_bind_int(s, 2, static_cast<int>(value->index()));
                    if (const int* i = std::get_if<int>(&*value))
                        sqlite3_bind_int(s, 3, *i);
                    else if (const double* d = std::get_if<double>(&*value))
                        sqlite3_bind_double(s, 3, *d);
                    else
                        bindText(s, 3, std::get<std::string>(*value));
                });
}

// Keeps a record that could not be read in the store's own `recovered` table (made when the
// first one is kept, so a store that never needed it keeps its old layout).
int keepRecord(sqlite3* db, const KeptRecord& r) {
    // Runs inside commit's transaction, so a rollback takes a newly made table away again along
    // with the record.
    int rc = exec(db, "CREATE TABLE IF NOT EXISTS recovered(key TEXT NOT NULL, value TEXT NOT NULL, "
                      "reason TEXT NOT NULL, kept TEXT NOT NULL);");
    if (rc != SQLITE_OK) return sqlite3_extended_errcode(db);
    return step(db, "INSERT INTO recovered(key, value, reason, kept) VALUES(?1, ?2, ?3, ?4)",
                [&](sqlite3_stmt* s) {
                    bindText(s, 1, r.key);
                    bindText(s, 2, r.bytes);
                    bindText(s, 3, r.reason);
                    bindText(s, 4, utcStamp());
                });
}

// The names shown to callers for what a batch holds. A kept record gets its own wording, so a key
// with both a new value and a kept copy gives two entries, while two kept copies of one key give
// one.
std::set<std::string> keysOf(const PrefsBatch& b) {
    std::set<std::string> keys;
    for (const auto& [key, value] : b.values)
        keys.insert(key);
    for (const KeptRecord& r : b.kept)
        keys.insert("kept copy of '" + r.key + "'");
    return keys;
}

} // namespace

// Decides in commit whether a failed value holds back the whole batch for another try (true) or is
// dropped alone (false).
bool isPassingFailure(int code) {
    // The low byte is the primary result code, the higher bits the extended detail:
    // SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

std::string unavailableReason(int code, const std::string& sqliteText, int systemErrno) {
    std::string detail = sqliteText;
    if (systemErrno != 0) detail += std::string(": ") + std::strerror(systemErrno);
    // The system's error is more exact than SQLite's, so it overrides the code: an SQLITE_IOERR
    // that came with ENOSPC is told as a full disk.
    if (systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG) code = SQLITE_FULL;
    if (systemErrno == EACCES || systemErrno == EPERM) code = SQLITE_PERM;
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "it is locked by another program (" + detail + ")";
    case SQLITE_FULL:
        return "the disk is full (" + detail + ")";
    case SQLITE_READONLY:
        return "it cannot be written (" + detail + ")";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "permission denied (" + detail + ")";
    default:
        return detail;
    }
}

// Call it before anything else uses the connection, since the message and errno it reads belong to
// the latest failure there.
std::string describeFailure(sqlite3* db, int code) {
    if (!db) return unavailableReason(code, sqlite3_errstr(code), 0);
    return unavailableReason(code, sqlite3_errmsg(db), sqlite3_system_errno(db));
}

void PrefsBatch::absorb(PrefsBatch&& later) {
    // A later clear makes the earlier values pointless but not the kept records, which stay. For
    // example {a=1} absorbing {clearAll, b=2} becomes {clearAll, b=2}.
    if (later.clearAll) {
        values.clear();
        clearAll = true;
    }
    for (auto& [key, value] : later.values)
        values.insert_or_assign(key, std::move(value));
    for (KeptRecord& r : later.kept)
        kept.push_back(std::move(r));
    checkpoint = checkpoint || later.checkpoint;
    lastChange = std::max(lastChange, later.lastChange);
}

PrefsWriter::PrefsWriter(sqlite3* db, bool threaded, std::chrono::milliseconds lockWait)
    : db_(db), threaded_(threaded), owner_(::getpid()), lockWait_(static_cast<int>(lockWait.count())) {
    // Started in the body, once every member is initialised, because run uses the mutex and the
    // queue straight away.
    if (threaded_) thread_ = std::thread([this] { run(); });
}

PrefsWriter::~PrefsWriter() {
    // stop nulls db_, so an earlier stop leaves nothing to do here. Otherwise the thread must
    // still be joined, as destroying a joinable std::thread ends the program.
    if (db_) stop(std::chrono::milliseconds(0));
}

std::uint64_t PrefsWriter::submit(PrefsBatch&& changes) {
    // submitted_ is neither atomic nor under the mutex, so submit, submitted and waitWritten
    // belong to one calling thread.
    changes.lastChange = ++submitted_;
    std::unique_lock lock(mutex_);
    queue_.absorb(std::move(changes));
    if (threaded_) {
        lock.unlock();
        wake_.notify_all();
    } else {
        attempt(lock);
    }
    return submitted_;
}

std::size_t PrefsWriter::waiting() const {
    std::lock_guard lock(mutex_);
    // A set, so that a key being written and changed again in the meantime counts once.
    std::set<std::string> keys = keysOf(queue_);
    keys.insert(inFlight_.begin(), inFlight_.end());
    return keys.size();
}

std::string PrefsWriter::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

void PrefsWriter::nudge() {
    std::unique_lock lock(mutex_);
    if (!threaded_) {
        if (!queue_.empty()) attempt(lock);
        return;
    }
    nudged_ = true;
    lock.unlock();
    wake_.notify_all();
}

bool PrefsWriter::waitWritten(std::chrono::milliseconds limit) {
    // Fixed at entry: only changes submitted before the call are waited for.
    const std::uint64_t target = submitted_;
    std::unique_lock lock(mutex_);
    if (!threaded_) {
        const auto until = Clock::now() + limit;
        // The clock is checked after the attempt, so even a limit of 0 tries once when something
        // is waiting. The lock is let go during the sleep between tries.
        while (written_.load() < target && !queue_.empty() && !attempt(lock) && Clock::now() < until) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            lock.lock();
        }
        return written_.load() >= target;
    }
    // Cuts short a retry pause in run; without it the limit could pass before the next try.
    nudged_ = true;
    wake_.notify_all();
    return done_.wait_for(lock, limit, [&] { return written_.load() >= target; });
}

std::vector<std::string> PrefsWriter::stop(std::chrono::milliseconds limit) {
    if (owner_ != ::getpid()) {
        // A forked child: the thread, the connection and the changes belong to the parent (its
        // lock may even be held by a thread that does not exist here), so all is left alone.
        if (thread_.joinable()) thread_.detach();
        // Dropped without being closed, which also keeps the destructor from calling stop again.
        db_ = nullptr;
        return {};
    }
    if (threaded_ && thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            nudged_ = true;
            // Set under the lock together with stopping_, since run and attempt read the deadline
            // as soon as they see that flag.
            deadline_ = Clock::now() + limit;
        }
        wake_.notify_all();
        thread_.join();
    } else if (!threaded_) {
        waitWritten(limit);
    }
    std::vector<std::string> lost;
    {
        std::lock_guard lock(mutex_);
        // The thread has ended by now, so whatever is still queued will not be written.
        for (const std::string& key : keysOf(queue_))
            lost.push_back(key);
        queue_ = PrefsBatch{};
    }
    if (db_) {
        // The last connection's close copies the log into the store and removes it when it can.
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return lost;
}

std::vector<std::pair<bool, std::string>> PrefsWriter::takeMessages() {
    std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
}

void PrefsWriter::run() {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds delay = kFirstRetry;
    bool failing = false;
    while (true) {
        if (queue_.empty()) {
            // Looked at only when the queue is empty, so a stop request still lets waiting changes
            // be written first.
            if (stopping_) break;
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            continue;
        }
        if (failing) {
            Clock::time_point until = Clock::now() + delay;
            if (stopping_) until = std::min(until, deadline_);
            // Only a nudge ends this pause early. A new submit wakes the thread too, but the
            // condition stays false and its changes just join the queue, so steady changes don't
            // cause a burst of retries.
            wake_.wait_until(lock, until, [&] { return nudged_; });
            // Tested only after a failure: a stop with a limit of 0 still gets one attempt if the
            // last one had not failed.
            if (stopping_ && Clock::now() >= deadline_) break;
        }
        nudged_ = false;
        failing = !attempt(lock);
        delay = failing && delay < kLastRetry ? delay * 2 : kFirstRetry;
    }
    lock.unlock();
    done_.notify_all();
}

bool PrefsWriter::attempt(std::unique_lock<std::mutex>& lock) {
    PrefsBatch batch = std::exchange(queue_, PrefsBatch{});
    const std::set<std::string> keys = keysOf(batch);
    // The queue is empty while the batch is written unlocked; these names keep waiting() counting
    // it.
    inFlight_.assign(keys.begin(), keys.end());
    int wait = lockWait_.load();
    // While stopping, a wait on another program's lock may not outlast the deadline: with 300 ms
    // left and a lock wait of 1000 the wait is 300, and past the deadline it is 0.
    if (stopping_)
        wait = std::clamp(
            static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count()),
            0, wait);
    // Let go during the disk work, so submit and the status calls on other threads don't wait for
    // it.
    lock.unlock();
    Outcome outcome = commit(batch, wait);
    lock.lock();
    inFlight_.clear();
    for (std::string& refusal : outcome.refusals)
        say(true, std::move(refusal));
    if (outcome.ok) {
        written_ = batch.lastChange;
        // problem_ doubles as the memory of a failing spell: the log gets one line when it begins
        // and one when it ends, not one per retry.
        if (!problem_.empty()) {
            problem_.clear();
            say(false, "Preference store: the values that waited are written now");
        }
        done_.notify_all();
        return true;
    }
    if (problem_.empty())
        say(true, "Preference store write failed for " + outcome.what + ": " + outcome.reason);
    problem_ = "Progress could not be saved: " + outcome.reason;
    // The older batch absorbs the newer queue, not the reverse, so for a key in both the newest
    // value wins.
    batch.absorb(std::move(queue_));
    queue_ = std::move(batch);
    return false;
}

PrefsWriter::Outcome PrefsWriter::commit(PrefsBatch& batch, int lockWaitMs) {
    Outcome out;
    sqlite3_busy_timeout(db_, lockWaitMs);
    const bool changes = batch.clearAll || !batch.values.empty() || !batch.kept.empty();
    // IMMEDIATE asks for the write lock here, so the busy timeout is spent before any change is
    // made. A batch that only asks for a checkpoint opens no transaction.
    int rc = changes ? exec(db_, "BEGIN IMMEDIATE;") : SQLITE_OK;
    if (rc != SQLITE_OK)
        out.what = batch.values.empty() ? "the store" : "'" + batch.values.begin()->first + "'";
    for (std::size_t i = 0; rc == SQLITE_OK && i < batch.kept.size(); ++i) {
        rc = keepRecord(db_, batch.kept[i]);
        if (rc != SQLITE_OK) out.what = "the kept copy of '" + batch.kept[i].key + "'";
    }
    // Comes before the values, which would otherwise be deleted along with the old rows.
    if (rc == SQLITE_OK && batch.clearAll) {
        rc = exec(db_, "DELETE FROM prefs;");
        if (rc != SQLITE_OK) out.what = "every key (deleting them all)";
    }
    for (auto it = batch.values.begin(); rc == SQLITE_OK && it != batch.values.end();) {
        rc = writeValue(db_, it->first, it->second);
        if (rc != SQLITE_OK && !isPassingFailure(rc)) {
            out.refusals.push_back("Preference store refused the value of '" + it->first + "' (" +
                                   sqlite3_errstr(rc) + "); it is not kept");
            // Taken out of the batch so that attempt cannot queue it again; one refused value then
            // doesn't hold up the others, which go on in the same transaction.
            it = batch.values.erase(it);
            rc = SQLITE_OK;
            continue;
        }
        if (rc != SQLITE_OK) out.what = "'" + it->first + "'";
        ++it;
    }
    if (rc == SQLITE_OK && changes) rc = exec(db_, "COMMIT;");
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(db_);
        // Put together before the ROLLBACK below, which would replace the connection's error text.
        out.reason = describeFailure(db_, rc);
        // Still empty only when COMMIT itself failed; the first key in the batch then stands for
        // all of it.
        if (out.what.empty())
            out.what = "'" + (batch.values.empty() ? std::string("?") : batch.values.begin()->first) + "'";
        exec(db_, "ROLLBACK;");
        return out;
    }
    // The log is copied into the store and starts again from its beginning, in the room it holds
    // already (cut back to the journal size limit): on a full disk that room stays the store's.
    // A checkpoint that cannot finish now (a reader, a full disk) is simply done at a later one.
    if (batch.checkpoint)
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    out.ok = true;
    return out;
}

// Call with mutex_ held, as attempt does: takeMessages empties the same list from another thread.
void PrefsWriter::say(bool error, std::string text) {
    messages_.emplace_back(error, std::move(text));
}

} // namespace engine
