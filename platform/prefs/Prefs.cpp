#include "platform/prefs/Prefs.h"

#include "platform/core/Log.h"
#include "platform/prefs/ProfileLock.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sys/statvfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <variant>

namespace engine {
namespace {

// Value kinds stored beside each value.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// Less free space than this in the profile's file system counts as a full disk at start.
constexpr unsigned long long kMinFreeBytes = 64 * 1024;

using Value = std::variant<int, double, std::string>;

struct Store {
    sqlite3* db = nullptr;
    std::filesystem::path folder;
    std::unique_ptr<ProfileLock> lock;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    // Writes that failed for a passing reason, by key, waiting to be written (a deletion is
    // kept as an absent value).
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    // What the player is told while writes fail; empty while they succeed.
    std::string problem;

    ~Store() { shut(); }
    void shut() {
        for (sqlite3_stmt* s : {get, put, del})
            sqlite3_finalize(s);
        get = put = del = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }
};

Store g_store;
std::chrono::milliseconds g_lockWait{3000};

// The result of a statement that runs to its end.
int run(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// What a failed step means for the store: a store that is damaged, or one that is only
// unavailable for now.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A write failure that may pass: somebody else's lock, a full disk, an I/O error.
bool isPassing(int code) {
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

// The player's words for an unavailable store, with SQLite's text and the system's own.
std::string unavailableReason(int code, const std::string& sqliteText, int systemErrno) {
    std::string detail = sqliteText;
    if (systemErrno != 0) detail += std::string(": ") + std::strerror(systemErrno);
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

// The same for a failure on an open connection.
std::string describeFailure(sqlite3* db, int code) {
    if (!db) return unavailableReason(code, sqlite3_errstr(code), 0);
    return unavailableReason(code, sqlite3_errmsg(db), sqlite3_system_errno(db));
}

// How an existing store file looks when read without writing a byte of it.
struct Inspection {
    enum { Sound, Damaged, Unavailable } verdict = Sound;
    std::string reason;
};

// Reads the store read-only: its header, its integrity and its layout. Nothing here writes to
// the file, so a damaged store is still exactly as the player's last game left it.
Inspection inspect(const std::filesystem::path& file) {
    Inspection r;
    sqlite3* db = nullptr;
    auto fail = [&](int code) {
        if (isDamage(code)) {
            r.verdict = Inspection::Damaged;
            r.reason = sqlite3_errstr(code);
        } else {
            r.verdict = Inspection::Unavailable;
            r.reason = describeFailure(db, code);
        }
        return r;
    };
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    struct Closer {
        sqlite3*& db;
        ~Closer() { sqlite3_close(db); }
    } closer{db};
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(g_lockWait.count()));

    sqlite3_stmt* s = nullptr;
    struct Finalizer {
        sqlite3_stmt*& s;
        ~Finalizer() { sqlite3_finalize(s); }
    } finalizer{s};
    auto query = [&](const char* sql) {
        sqlite3_finalize(s);
        s = nullptr;
        const int prep = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return prep == SQLITE_OK ? sqlite3_step(s) : prep;
    };
    auto text = [&](int column) {
        const unsigned char* t = sqlite3_column_text(s, column);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };

    rc = query("PRAGMA quick_check;");
    // A store with a journal to roll back, or a WAL index to rebuild, needs a writer to recover
    // it; that is SQLite's own repair, not damage.
    if ((rc & 0xff) == SQLITE_READONLY || rc == SQLITE_CANTOPEN) return r;
    if (rc != SQLITE_ROW) return fail(rc);
    if (text(0) != "ok") {
        r.verdict = Inspection::Damaged;
        r.reason = "integrity check failed: " + text(0);
        for (char& c : r.reason)
            if (c == '\n') c = ' ';
        return r;
    }

    rc = query("PRAGMA user_version;");
    if (rc != SQLITE_ROW) return fail(rc);
    const int version = sqlite3_column_int(s, 0);
    if (version < 0 || version > Prefs::kSchemaVersion) {
        r.verdict = Inspection::Damaged;
        r.reason = "unknown schema version " + std::to_string(version);
        return r;
    }

    bool hasPrefs = false;
    for (rc = query("SELECT type, name FROM sqlite_master;"); rc == SQLITE_ROW; rc = sqlite3_step(s)) {
        const std::string type = text(0), name = text(1);
        if (type == "table" && name == "prefs")
            hasPrefs = true;
        else if (!(type == "index" && name.rfind("sqlite_autoindex_prefs", 0) == 0)) {
            r.verdict = Inspection::Damaged;
            r.reason = "unknown schema: " + type + " '" + name + "'";
            return r;
        }
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (!hasPrefs) return r; // an empty database: the layout is made when it is opened

    std::string columns;
    for (rc = query("PRAGMA table_info(prefs);"); rc == SQLITE_ROW; rc = sqlite3_step(s))
        columns += (columns.empty() ? "" : ",") + text(1);
    if (rc != SQLITE_DONE) return fail(rc);
    if (columns != "key,kind,value") {
        r.verdict = Inspection::Damaged;
        r.reason = "unknown schema: prefs(" + columns + ")";
    }
    return r;
}

// Opens the store for reading and writing and makes its layout; on failure leaves nothing
// open and returns the SQLite result.
int openWritable(const std::string& path, Store& s, std::string* why = nullptr) {
    int rc = sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(s.db, 1);
        sqlite3_busy_timeout(s.db, static_cast<int>(g_lockWait.count()));
        // The layout is written in a transaction of its own, which also proves that the store
        // takes writes now (no other writer's lock, room on the disk).
        const std::string layout = "BEGIN IMMEDIATE;"
                                   "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT "
                                   "NULL, value);"
                                   "PRAGMA user_version=" +
                                   std::to_string(Prefs::kSchemaVersion) + ";COMMIT;";
        for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;", layout.c_str()}) {
            rc = run(s.db, sql);
            if (rc != SQLITE_OK) break;
        }
        if (rc != SQLITE_OK) rc = sqlite3_extended_errcode(s.db);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(s.db, "SELECT kind, value FROM prefs WHERE key=?1", -1, &s.get, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                                &s.put, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key=?1", -1, &s.del, nullptr);
    if (rc != SQLITE_OK) {
        if (why) *why = describeFailure(s.db, rc);
        if (s.db) run(s.db, "ROLLBACK;");
        s.shut();
    }
    return rc;
}

std::string timeStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a damaged store out of the way by renaming it (and its side files), so its bytes stay
// exactly as they were. Returns the new name, or empty when it could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& why) {
    std::filesystem::path aside = file;
    aside += ".damaged-" + timeStamp();
    for (int n = 1; std::filesystem::exists(aside); ++n)
        aside = file.string() + ".damaged-" + timeStamp() + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = file.string() + suffix;
        if (std::filesystem::exists(side)) std::filesystem::rename(side, aside.string() + suffix, ec);
    }
    return aside;
}

// Whether the profile's file system has room for the store to grow.
bool diskHasRoom(const std::filesystem::path& folder) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return true; // nothing to tell; writing will show
    return static_cast<unsigned long long>(st.f_bavail) * st.f_frsize >= kMinFreeBytes;
}

PrefsOpenResult unavailable(const std::filesystem::path& file, const std::string& reason) {
    PrefsOpenResult r;
    r.status = PrefsOpenStatus::Unavailable;
    r.message = "the preference store " + file.string() + " cannot be used: " + reason;
    log::error("Preference store " + file.string() + " cannot be used: " + reason);
    return r;
}

// The stored value of a key: the one waiting to be written, else the one in the store.
// Returns false when the key has no value of that kind.
bool findValue(std::string_view key, int kind, sqlite3_stmt*& row, const Value*& waiting) {
    waiting = nullptr;
    if (auto it = g_store.pending.find(key); it != g_store.pending.end()) {
        if (!it->second || static_cast<int>(it->second->index()) != kind) return false;
        waiting = &*it->second;
        return true;
    }
    if (!g_store.db) return false;
    sqlite3_stmt* s = g_store.get;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) != kind) return false;
    row = s;
    return true;
}

// Whether the key holds a value of another kind than `kind`.
bool hasKeyOfOtherKind(std::string_view key, int kind) {
    if (auto it = g_store.pending.find(key); it != g_store.pending.end())
        return it->second && static_cast<int>(it->second->index()) != kind;
    if (!g_store.db) return false;
    sqlite3_stmt* s = g_store.get;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const bool other = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) != kind;
    sqlite3_reset(s);
    return other;
}

// Writes one waiting value; returns the SQLite result.
int writeOne(const std::string& key, const std::optional<Value>& value) {
    sqlite3_stmt* s = value ? g_store.put : g_store.del;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        sqlite3_bind_int(s, 2, static_cast<int>(value->index()));
        if (const int* i = std::get_if<int>(&*value))
            sqlite3_bind_int(s, 3, *i);
        else if (const double* d = std::get_if<double>(&*value))
            sqlite3_bind_double(s, 3, *d);
        else {
            const std::string& t = std::get<std::string>(*value);
            sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
    }
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        rc = SQLITE_OK;
    else
        rc = sqlite3_extended_errcode(g_store.db);
    sqlite3_reset(s);
    return rc;
}

// Says once, in the log and to the player, that writes are failing; the values wait meanwhile.
void reportProblem(const std::string& what, const std::string& reason) {
    if (!g_store.problem.empty()) return;
    log::error("Preference store write failed for " + what + ": " + reason);
    g_store.problem = "Progress could not be saved: " + reason;
}

// Writes every waiting value in one transaction and returns the SQLite result. A failure that
// may pass keeps them all waiting; a value the store refuses for good is dropped, and said so.
int flush(bool waitForLock, std::string& failedKey, std::string& failureText) {
    if (g_store.pending.empty()) return SQLITE_OK;
    if (!g_store.db) return SQLITE_MISUSE;
    sqlite3_busy_timeout(g_store.db, waitForLock ? static_cast<int>(g_lockWait.count()) : 0);
    int rc = run(g_store.db, "BEGIN IMMEDIATE;");
    for (auto it = g_store.pending.begin(); rc == SQLITE_OK && it != g_store.pending.end();) {
        rc = writeOne(it->first, it->second);
        if (rc != SQLITE_OK && !isPassing(rc)) {
            log::error("Preference store refused the value of '" + it->first + "' (" + sqlite3_errstr(rc) +
                       "); it is not kept");
            it = g_store.pending.erase(it);
            rc = SQLITE_OK;
            continue;
        }
        if (rc != SQLITE_OK) failedKey = it->first;
        ++it;
    }
    if (rc == SQLITE_OK) rc = run(g_store.db, "COMMIT;");
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(g_store.db);
        failureText = describeFailure(g_store.db, rc);
        if (failedKey.empty()) failedKey = g_store.pending.begin()->first;
        run(g_store.db, "ROLLBACK;");
    }
    sqlite3_busy_timeout(g_store.db, static_cast<int>(g_lockWait.count()));
    if (rc != SQLITE_OK) return rc;
    g_store.pending.clear();
    if (!g_store.problem.empty()) {
        g_store.problem.clear();
        log::info("Preference store: the values that waited are written now");
    }
    return SQLITE_OK;
}

// Writes what waits; a lock is waited for (when asked), any other failure that may pass is
// tried twice more, and a failure that stays is reported.
bool writeWaiting(bool waitForLock) {
    std::string key, text;
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt * attempt));
        key.clear();
        rc = flush(waitForLock && attempt == 0, key, text);
        if (rc == SQLITE_OK) return true;
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || !waitForLock) break;
    }
    reportProblem("'" + key + "'", text);
    return false;
}

void putValue(std::string_view key, std::optional<Value> value) {
    if (!g_store.db) {
        log::warning("Preference store is not open; value of '" + std::string(key) + "' is not kept");
        return;
    }
    // While earlier writes are failing, a new one is tried at once without waiting on a lock or
    // retrying again, so the game does not stall on every change.
    const bool alreadyFailing = !g_store.pending.empty();
    g_store.pending.insert_or_assign(std::string(key), std::move(value));
    writeWaiting(!alreadyFailing);
}

} // namespace

PrefsOpenResult Prefs::open(const std::filesystem::path& folder) {
    close();
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return unavailable(file, "the folder cannot be made (" + ec.message() + ")");

    std::string why;
    std::unique_ptr<ProfileLock> lock = ProfileLock::acquire(folder, why);
    if (!lock) return unavailable(file, why);
    if (!diskHasRoom(folder)) return unavailable(file, "the disk is full");

    PrefsOpenResult result;
    result.status = PrefsOpenStatus::Opened;
    const bool exists = std::filesystem::exists(file, ec);
    if (exists && std::filesystem::file_size(file, ec) > 0) {
        if (::access(file.c_str(), R_OK | W_OK) != 0)
            return unavailable(file,
                               std::string("it cannot be read and written (") + std::strerror(errno) + ")");
        const Inspection found = inspect(file);
        if (found.verdict == Inspection::Unavailable) return unavailable(file, found.reason);
        if (found.verdict == Inspection::Damaged) {
            const std::filesystem::path aside = moveAside(file, why);
            if (aside.empty())
                return unavailable(file, "it is damaged (" + found.reason + ") and cannot be moved aside (" +
                                             why + ")");
            result.status = PrefsOpenStatus::Replaced;
            result.message = "the preference store " + file.string() + " was damaged (" + found.reason +
                             "); kept it as " + aside.string() + " and started a fresh one";
            log::warning("Preference store " + file.string() + " was damaged (" + found.reason +
                         "); kept it as " + aside.string() + " and started a fresh one");
        }
    }
    if (openWritable(file.string(), g_store, &why) != SQLITE_OK) {
        // What SQLite could not open for writing is left as it is for the player to look at.
        return unavailable(file, why);
    }
    g_store.folder = folder;
    g_store.lock = std::move(lock);
    return result;
}

void Prefs::openInMemory() {
    close();
    openWritable(":memory:", g_store);
}

void Prefs::close() {
    if (!g_store.pending.empty() && g_store.db && !writeWaiting(true)) {
        std::string keys;
        for (const auto& [key, value] : g_store.pending)
            keys += (keys.empty() ? "'" : ", '") + key + "'";
        log::error("Preference store closed with " + std::to_string(g_store.pending.size()) +
                   " values it could not write: " + keys);
    }
    g_store.pending.clear();
    g_store.problem.clear();
    g_store.shut();
    g_store.folder.clear();
    g_store.lock.reset();
}
bool Prefs::isOpen() {
    return g_store.db != nullptr;
}
std::filesystem::path Prefs::folder() {
    return g_store.folder;
}

namespace {

// A stored number as it was found: none, a usable value, or something that is not one (text, a
// value of the wrong kind of number, NaN).
struct StoredNumber {
    enum { None, Whole, Real, Unusable } found = None;
    long long whole = 0;
    double real = 0;
    std::string seen; // the stored value as text, for the warning
};

StoredNumber readNumber(std::string_view key, int kind) {
    StoredNumber n;
    sqlite3_stmt* row = nullptr;
    const Value* waiting = nullptr;
    if (!findValue(key, kind, row, waiting)) {
        if (g_store.get) sqlite3_reset(g_store.get);
        // A value of another type under the key: the caller's default, said so when it is a
        // number read by a range.
        if (hasKeyOfOtherKind(key, kind))
            n.found = StoredNumber::Unusable, n.seen = "a value of another type";
        return n;
    }
    if (waiting) {
        if (const int* i = std::get_if<int>(waiting))
            n.found = StoredNumber::Whole, n.whole = *i;
        else
            n.found = StoredNumber::Real, n.real = std::get<double>(*waiting);
        return n;
    }
    const int type = sqlite3_column_type(row, 1);
    const unsigned char* text = sqlite3_column_text(row, 1);
    n.seen = text ? reinterpret_cast<const char*>(text) : "NULL";
    if (type == SQLITE_INTEGER) {
        n.found = StoredNumber::Whole;
        n.whole = sqlite3_column_int64(row, 1);
        if (kind == kFloat) n.found = StoredNumber::Real, n.real = static_cast<double>(n.whole);
    } else if (type == SQLITE_FLOAT) {
        n.real = sqlite3_column_double(row, 1);
        if (std::isnan(n.real)) {
            n.found = StoredNumber::Unusable;
        } else if (kind == kFloat) {
            n.found = StoredNumber::Real;
        } else {
            // A real number under a whole-number key counts as the whole number it is nearest
            // to toward zero, an infinity as the farthest one; the range then holds it.
            constexpr double kLimit = 9.2e18;
            n.found = StoredNumber::Whole;
            n.whole = n.real >= kLimit    ? std::numeric_limits<long long>::max()
                      : n.real <= -kLimit ? std::numeric_limits<long long>::min()
                                          : static_cast<long long>(n.real);
        }
    } else {
        n.found = StoredNumber::Unusable; // text, bytes or NULL (SQLite keeps a NaN as NULL)
    }
    sqlite3_reset(g_store.get);
    return n;
}

void warnStored(std::string_view key, const std::string& seen, const std::string& used) {
    log::warning("Stored value of '" + std::string(key) + "' (" + seen + ") " + used);
}

} // namespace

int Prefs::getInt(std::string_view key, int defaultValue) {
    return getIntInRange(key, defaultValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

float Prefs::getFloat(std::string_view key, float defaultValue) {
    return getFloatInRange(key, defaultValue, -std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::max());
}

int Prefs::getIntInRange(std::string_view key, int defaultValue, int lo, int hi) {
    const StoredNumber n = readNumber(key, kInt);
    if (n.found == StoredNumber::None) return defaultValue;
    if (n.found != StoredNumber::Whole) {
        // A value of the other type read without a range is the caller's plain default, as it
        // always was; a whole number that is not one is said.
        const bool ranged = lo != std::numeric_limits<int>::min() || hi != std::numeric_limits<int>::max();
        if (ranged || n.seen != "a value of another type")
            warnStored(key, n.seen, "is not a whole number; using " + std::to_string(defaultValue));
        return defaultValue;
    }
    if (n.whole < lo || n.whole > hi) {
        const int used = n.whole < lo ? lo : hi;
        warnStored(key, n.seen.empty() ? std::to_string(n.whole) : n.seen,
                   "is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                       std::to_string(used));
        return used;
    }
    return static_cast<int>(n.whole);
}

float Prefs::getFloatInRange(std::string_view key, float defaultValue, float lo, float hi) {
    const StoredNumber n = readNumber(key, kFloat);
    if (n.found == StoredNumber::None) return defaultValue;
    const bool ranged = lo != -std::numeric_limits<float>::max() || hi != std::numeric_limits<float>::max();
    if (n.found != StoredNumber::Real) {
        if (ranged || n.seen != "a value of another type")
            warnStored(key, n.seen, "is not a number; using " + std::to_string(defaultValue));
        return defaultValue;
    }
    if (!(n.real >= lo && n.real <= hi)) {
        const float used = n.real < lo ? lo : hi;
        warnStored(key, n.seen.empty() ? std::to_string(n.real) : n.seen,
                   "is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                       std::to_string(used));
        return used;
    }
    return static_cast<float>(n.real);
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    sqlite3_stmt* row = nullptr;
    const Value* waiting = nullptr;
    std::string v(defaultValue);
    if (findValue(key, kString, row, waiting)) {
        if (waiting) {
            v = std::get<std::string>(*waiting);
        } else {
            const unsigned char* text = sqlite3_column_text(row, 1);
            v.assign(text ? reinterpret_cast<const char*>(text) : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
        }
    }
    if (g_store.get) sqlite3_reset(g_store.get);
    return v;
}

void Prefs::setInt(std::string_view key, int value) {
    putValue(key, Value(std::in_place_type<int>, value));
}
void Prefs::setFloat(std::string_view key, float value) {
    putValue(key, Value(std::in_place_type<double>, value));
}
void Prefs::setString(std::string_view key, std::string_view value) {
    putValue(key, Value(std::in_place_type<std::string>, value));
}

bool Prefs::hasKey(std::string_view key) {
    if (auto it = g_store.pending.find(key); it != g_store.pending.end()) return it->second.has_value();
    if (!g_store.db) return false;
    sqlite3_stmt* s = g_store.get;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_reset(s);
    return found;
}

void Prefs::deleteKey(std::string_view key) {
    if (!g_store.db) return;
    putValue(key, std::nullopt);
}

void Prefs::deleteAll() {
    if (!g_store.db) return;
    g_store.pending.clear();
    if (run(g_store.db, "DELETE FROM prefs;") != SQLITE_OK)
        reportProblem("every key (deleting them all)",
                      describeFailure(g_store.db, sqlite3_extended_errcode(g_store.db)));
}

std::size_t Prefs::pendingWrites() {
    return g_store.pending.size();
}

bool Prefs::retryPending() {
    return g_store.pending.empty() || writeWaiting(false);
}

const std::string& Prefs::writeProblem() {
    return g_store.problem;
}

void Prefs::setLockWait(std::chrono::milliseconds wait) {
    g_lockWait = wait;
    if (g_store.db) sqlite3_busy_timeout(g_store.db, static_cast<int>(wait.count()));
}

std::filesystem::path defaultProfileFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tumblefist";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "tumblefist";
}

} // namespace engine

namespace engine {

std::vector<StoredPref> Prefs::snapshot() {
    std::map<std::string, std::optional<Value>, std::less<>> values;
    if (!g_store.db) return {};
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(g_store.db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr) != SQLITE_OK) {
        log::error(std::string("Preference store could not be listed: ") + sqlite3_errmsg(g_store.db));
        return {};
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(s, 0);
        std::string k(key ? reinterpret_cast<const char*>(key) : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        switch (sqlite3_column_int(s, 1)) {
        case kInt:
            values[k] = Value(std::in_place_type<int>, sqlite3_column_int(s, 2));
            break;
        case kFloat:
            values[k] = Value(std::in_place_type<double>, sqlite3_column_double(s, 2));
            break;
        case kString: {
            const unsigned char* text = sqlite3_column_text(s, 2);
            values[k] =
                Value(std::in_place_type<std::string>, text ? reinterpret_cast<const char*>(text) : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
            break;
        }
        default:
            break; // a kind this build does not know reads as absent anyway
        }
    }
    sqlite3_finalize(s);
    // Values still waiting to be written are what the game reads.
    for (const auto& [key, value] : g_store.pending)
        values[key] = value;
    std::vector<StoredPref> out;
    for (const auto& [key, value] : values) {
        if (!value) continue;
        StoredPref p;
        p.key = key;
        if (const int* i = std::get_if<int>(&*value)) {
            p.kind = StoredPref::Kind::Int;
            p.intValue = *i;
        } else if (const double* d = std::get_if<double>(&*value)) {
            p.kind = StoredPref::Kind::Float;
            p.floatValue = *d;
        } else {
            p.kind = StoredPref::Kind::String;
            p.text = std::get<std::string>(*value);
        }
        out.push_back(std::move(p));
    }
    return out;
}

void Prefs::restore(const std::vector<StoredPref>& values) {
    if (!g_store.db) return;
    deleteAll();
    for (const StoredPref& v : values) {
        switch (v.kind) {
        case StoredPref::Kind::Int:
            g_store.pending.insert_or_assign(v.key,
                                             Value(std::in_place_type<int>, static_cast<int>(v.intValue)));
            break;
        case StoredPref::Kind::Float:
            g_store.pending.insert_or_assign(v.key, Value(std::in_place_type<double>, v.floatValue));
            break;
        case StoredPref::Kind::String:
            g_store.pending.insert_or_assign(v.key, Value(std::in_place_type<std::string>, v.text));
            break;
        }
    }
    writeWaiting(true); // one transaction
}

} // namespace engine
