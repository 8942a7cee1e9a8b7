#include "platform/prefs/Prefs.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsWriter.h"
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
#include <unistd.h>
#include <variant>

namespace engine {
namespace {

// Value kinds stored beside each value.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// The write-ahead log is copied into the store every kCheckpointPages pages and cut back to
// kJournalLimitBytes, so the store's files stay small beside what it holds (SQLite's own default
// lets the log grow to 4 MB first, which a nearly full disk does not have).
constexpr int kCheckpointPages = 16;
constexpr long long kJournalLimitBytes = 96 * 1024;
// What the store needs free at start: room for its log, its shared index and some growth. The
// store's own side files count as room, since the store reuses them.
constexpr unsigned long long kNeededFreeBytes = 160 * 1024;
// A browser build without threads writes each change at once, as a store in memory does.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWriterThread = false;
#else
constexpr bool kWriterThread = true;
#endif
// How long values that still cannot be written are tried at close (the game tells the player).
constexpr std::chrono::milliseconds kDefaultCloseWait{10000};

// A stored value as the game reads it: its kind, what SQLite holds for it, and its text.
struct Cached {
    int kind = kInt;
    int type = SQLITE_NULL; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    long long whole = 0;
    double real = 0;
    std::string text; // the value as text (empty for a number the game wrote)
};

Cached cachedOf(const PrefValue& v) {
    Cached c;
    c.kind = static_cast<int>(v.index());
    if (const int* i = std::get_if<int>(&v)) {
        c.type = SQLITE_INTEGER;
        c.whole = *i;
    } else if (const double* d = std::get_if<double>(&v)) {
        c.type = std::isnan(*d) ? SQLITE_NULL : SQLITE_FLOAT; // SQLite keeps a NaN as NULL
        c.real = *d;
    } else {
        c.type = SQLITE_TEXT;
        c.text = std::get<std::string>(v);
    }
    return c;
}

struct Store {
    std::filesystem::path folder;
    std::unique_ptr<ProfileLock> lock;
    std::unique_ptr<PrefsWriter> writer;
    // Every stored value, read once at open and kept up to date by the game's own changes, so a
    // read never waits on the disk.
    std::map<std::string, Cached, std::less<>> values;
    // Records kept aside in this run, by key (one copy of the same bytes is enough).
    std::map<std::string, std::string, std::less<>> kept;
    // What waits for its changes to be on disk: (the change's number, what to run then).
    std::vector<std::pair<std::uint64_t, std::function<void()>>> afterWritten;
    std::string problem;
    std::chrono::steady_clock::time_point nextTry; // of a writer without a thread
};

// Each engine's store and its waits.
struct PrefsState {
    Store store;
    std::chrono::milliseconds lockWait{3000};
    std::chrono::milliseconds closeWait = kDefaultCloseWait;
};
PrefsState& prefsState() {
    return Engine::current().get<PrefsState>();
}
Store& theStore() {
    return prefsState().store;
}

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
    sqlite3_busy_timeout(db, static_cast<int>(prefsState().lockWait.count()));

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
        else if (type == "table" && name == "recovered")
            continue; // records kept aside that could not be read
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
int openWritable(const std::string& path, sqlite3*& db, std::string* why = nullptr) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, static_cast<int>(prefsState().lockWait.count()));
        // The layout is written in a transaction of its own, which also proves that the store
        // takes writes now (no other writer's lock, room on the disk).
        const std::string layout = "BEGIN IMMEDIATE;"
                                   "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT "
                                   "NULL, value);"
                                   "PRAGMA user_version=" +
                                   std::to_string(Prefs::kSchemaVersion) + ";COMMIT;";
        const std::string bounds = "PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) +
                                   ";PRAGMA journal_size_limit=" + std::to_string(kJournalLimitBytes) + ";";
        for (const char* sql :
             {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;", bounds.c_str(), layout.c_str()}) {
            rc = run(db, sql);
            if (rc != SQLITE_OK) break;
        }
        if (rc != SQLITE_OK) rc = sqlite3_extended_errcode(db);
    }
    if (rc != SQLITE_OK) {
        if (why) *why = describeFailure(db, rc);
        if (db) run(db, "ROLLBACK;");
        sqlite3_close(db);
        db = nullptr;
    }
    return rc;
}

// Reads every stored value into `out`.
bool loadAll(sqlite3* db, std::map<std::string, Cached, std::less<>>& out, std::string& why) {
    out.clear();
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const unsigned char* key = sqlite3_column_text(s, 0);
        Cached c;
        c.kind = sqlite3_column_int(s, 1);
        c.type = sqlite3_column_type(s, 2);
        c.whole = sqlite3_column_int64(s, 2);
        c.real = sqlite3_column_double(s, 2);
        const unsigned char* text = sqlite3_column_text(s, 2);
        c.text.assign(text ? reinterpret_cast<const char*>(text) : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
        out.insert_or_assign(std::string(key ? reinterpret_cast<const char*>(key) : "",
                                         static_cast<std::size_t>(sqlite3_column_bytes(s, 0))),
                             std::move(c));
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) return true;
    why = describeFailure(db, sqlite3_extended_errcode(db));
    return false;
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

// Empty when the profile's file system has the room the store needs; else how much it has.
std::string roomMissing(const std::filesystem::path& folder) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0) return {}; // nothing to tell; writing will show
    unsigned long long room = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
    // The store's own log and index are reused, so their space is the store's already.
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(folder / (std::string(Prefs::kFileName) + side), ec);
        if (!ec) room += size;
    }
    if (room >= kNeededFreeBytes) return {};
    return std::to_string(room / 1024) + " KB free, the store needs " +
           std::to_string(kNeededFreeBytes / 1024) + " KB";
}

PrefsOpenResult unavailable(const std::filesystem::path& file, const std::string& reason) {
    PrefsOpenResult r;
    r.status = PrefsOpenStatus::Unavailable;
    r.message = "the preference store " + file.string() + " cannot be used: " + reason;
    log::error("Preference store " + file.string() + " cannot be used: " + reason);
    return r;
}

// Hands what the writer's thread had to say to the log, and runs what waited for writes that
// are on disk now.
void catchUp() {
    if (!theStore().writer) return;
    for (auto& [error, text] : theStore().writer->takeMessages()) {
        if (error)
            log::error(text);
        else
            log::info(text);
    }
    theStore().problem = theStore().writer->problem();
    const std::uint64_t written = theStore().writer->written();
    std::vector<std::function<void()>> due;
    auto& waiting = theStore().afterWritten;
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (it->first > written) {
            ++it;
            continue;
        }
        due.push_back(std::move(it->second));
        it = waiting.erase(it);
    }
    for (auto& f : due)
        f();
}

void submit(PrefsBatch&& changes) {
    theStore().writer->submit(std::move(changes));
    catchUp();
}

void putValue(std::string_view key, std::optional<PrefValue> value) {
    if (!theStore().writer) {
        log::warning("Preference store is not open; value of '" + std::string(key) + "' is not kept");
        return;
    }
    if (value)
        theStore().values.insert_or_assign(std::string(key), cachedOf(*value));
    else if (auto it = theStore().values.find(key); it != theStore().values.end())
        theStore().values.erase(it);
    PrefsBatch change;
    change.values.emplace(std::string(key), std::move(value));
    submit(std::move(change));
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
    if (std::string room = roomMissing(folder); !room.empty())
        return unavailable(file, "the disk is full (" + room + ")");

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
    sqlite3* db = nullptr;
    if (openWritable(file.string(), db, &why) != SQLITE_OK || !loadAll(db, theStore().values, why)) {
        // What SQLite could not open for writing is left as it is for the player to look at.
        sqlite3_close(db);
        return unavailable(file, why);
    }
    theStore().writer = std::make_unique<PrefsWriter>(db, kWriterThread, prefsState().lockWait);
    theStore().folder = folder;
    theStore().lock = std::move(lock);
    return result;
}

void Prefs::openInMemory() {
    close();
    sqlite3* db = nullptr;
    if (openWritable(":memory:", db) == SQLITE_OK)
        theStore().writer = std::make_unique<PrefsWriter>(db, false, prefsState().lockWait);
}

std::vector<std::string> Prefs::close() {
    std::vector<std::string> lost;
    if (theStore().writer) {
        // What is written now is on disk for good: the log is copied into the store and cut.
        PrefsBatch last;
        last.checkpoint = true;
        theStore().writer->submit(std::move(last));
        lost = theStore().writer->stop(prefsState().closeWait);
        catchUp();
        if (!lost.empty()) {
            std::string keys;
            for (const std::string& key : lost)
                keys +=
                    (keys.empty() ? "" : ", ") + (key.rfind("kept copy of ", 0) == 0 ? key : "'" + key + "'");
            log::error("Preference store closed with " + std::to_string(lost.size()) +
                       " values it could not write: " + keys);
        }
    }
    theStore().writer.reset();
    theStore().values.clear();
    theStore().kept.clear();
    theStore().afterWritten.clear();
    theStore().problem.clear();
    theStore().folder.clear();
    theStore().lock.reset();
    return lost;
}
bool Prefs::isOpen() {
    return theStore().writer != nullptr;
}
std::filesystem::path Prefs::folder() {
    return theStore().folder;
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
    auto it = theStore().values.find(key);
    if (it == theStore().values.end()) return n;
    const Cached& c = it->second;
    if (c.kind != kind) {
        // A value of another type under the key: the caller's default, said so when it is a
        // number read by a range.
        n.found = StoredNumber::Unusable, n.seen = "a value of another type";
        return n;
    }
    n.seen = c.type == SQLITE_NULL ? "NULL" : c.text;
    if (c.type == SQLITE_INTEGER) {
        n.found = StoredNumber::Whole;
        n.whole = c.whole;
        if (kind == kFloat) n.found = StoredNumber::Real, n.real = static_cast<double>(n.whole);
    } else if (c.type == SQLITE_FLOAT) {
        n.real = c.real;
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
    return n;
}

void warnStored(std::string_view key, const std::string& seen, const std::string& used) {
    log::warning("Stored value of '" + std::string(key) + "' (" + cutForLog(seen) + ") " + used);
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
    if (!(n.real >= double(lo) && n.real <= double(hi))) {
        const float used = n.real < double(lo) ? lo : hi;
        warnStored(key, n.seen.empty() ? std::to_string(n.real) : n.seen,
                   "is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                       std::to_string(used));
        return used;
    }
    return static_cast<float>(n.real);
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    auto it = theStore().values.find(key);
    if (it == theStore().values.end() || it->second.kind != kString) return std::string(defaultValue);
    return it->second.text;
}

void Prefs::setInt(std::string_view key, int value) {
    putValue(key, PrefValue(std::in_place_type<int>, value));
}
void Prefs::setFloat(std::string_view key, float value) {
    putValue(key, PrefValue(std::in_place_type<double>, value));
}
void Prefs::setString(std::string_view key, std::string_view value) {
    putValue(key, PrefValue(std::in_place_type<std::string>, value));
}

bool Prefs::hasKey(std::string_view key) {
    return theStore().values.find(key) != theStore().values.end();
}

void Prefs::deleteKey(std::string_view key) {
    if (!theStore().writer) return;
    putValue(key, std::nullopt);
}

void Prefs::deleteAll() {
    if (!theStore().writer) return;
    theStore().values.clear();
    PrefsBatch change;
    change.clearAll = true;
    submit(std::move(change));
}

std::vector<std::string> Prefs::keys() {
    std::vector<std::string> out;
    out.reserve(theStore().values.size());
    for (const auto& [key, value] : theStore().values)
        out.push_back(key);
    return out;
}

bool Prefs::keepAside(std::string_view key, std::string_view reason) {
    auto it = theStore().values.find(key);
    if (!theStore().writer || it == theStore().values.end()) return false;
    const std::string& bytes =
        it->second.type == SQLITE_INTEGER ? std::to_string(it->second.whole) : it->second.text;
    if (auto seen = theStore().kept.find(key); seen != theStore().kept.end() && seen->second == bytes)
        return true;
    theStore().kept.insert_or_assign(std::string(key), bytes);
    PrefsBatch change;
    change.kept.push_back({std::string(key), bytes, std::string(reason)});
    submit(std::move(change));
    return true;
}

std::size_t Prefs::pendingWrites() {
    return theStore().writer ? theStore().writer->waiting() : 0;
}

bool Prefs::retryPending() {
    if (!theStore().writer) return true;
    theStore().writer->nudge();
    catchUp();
    return theStore().writer->waiting() == 0;
}

bool Prefs::flush(std::chrono::milliseconds limit) {
    if (!theStore().writer) return true;
    const bool done = theStore().writer->waitWritten(limit);
    catchUp();
    return done;
}

void Prefs::checkpoint() {
    if (!theStore().writer) return;
    PrefsBatch change;
    change.checkpoint = true;
    submit(std::move(change));
}

void Prefs::afterWritten(std::function<void()> then) {
    if (!theStore().writer) return;
    const std::uint64_t change = theStore().writer->submitted();
    if (theStore().writer->written() >= change) {
        then();
        return;
    }
    theStore().afterWritten.emplace_back(change, std::move(then));
}

void Prefs::update() {
    // A writer without a thread of its own tries what waits again about once a second.
    if (!kWriterThread && theStore().writer && theStore().writer->waiting() > 0 &&
        std::chrono::steady_clock::now() >= theStore().nextTry) {
        theStore().nextTry = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        theStore().writer->nudge();
    }
    catchUp();
}

const std::string& Prefs::writeProblem() {
    catchUp();
    return theStore().problem;
}

void Prefs::setLockWait(std::chrono::milliseconds wait) {
    prefsState().lockWait = wait;
    if (theStore().writer) theStore().writer->setLockWait(wait);
}

void Prefs::setCloseWait(std::chrono::milliseconds wait) {
    prefsState().closeWait = wait;
}

std::string cutForLog(std::string_view text, std::size_t most) {
    if (text.size() <= most) return std::string(text);
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut; // not inside a UTF-8 character
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::filesystem::path defaultProfileFolder() {
    // Only absolute folders count: a relative one would put the saves wherever the game was started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "tumblefist";
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    return std::filesystem::path(home) / ".local" / "share" / "tumblefist";
}

std::vector<StoredPref> Prefs::snapshot() {
    std::vector<StoredPref> out;
    for (const auto& [key, c] : theStore().values) {
        StoredPref p;
        p.key = key;
        switch (c.kind) {
        case kInt:
            p.kind = StoredPref::Kind::Int;
            p.intValue = static_cast<int>(c.whole); // as SQLite reads it as an int
            break;
        case kFloat:
            p.kind = StoredPref::Kind::Float;
            p.floatValue = c.type == SQLITE_INTEGER ? static_cast<double>(c.whole) : c.real;
            break;
        case kString:
            p.kind = StoredPref::Kind::String;
            p.text = c.text;
            break;
        default:
            continue; // a kind this build does not know reads as absent anyway
        }
        out.push_back(std::move(p));
    }
    return out;
}

void Prefs::restore(const std::vector<StoredPref>& values) {
    if (!theStore().writer) return;
    PrefsBatch change;
    change.clearAll = true;
    theStore().values.clear();
    for (const StoredPref& v : values) {
        PrefValue value;
        switch (v.kind) {
        case StoredPref::Kind::Int:
            value.emplace<int>(static_cast<int>(v.intValue));
            break;
        case StoredPref::Kind::Float:
            value.emplace<double>(v.floatValue);
            break;
        case StoredPref::Kind::String:
            value.emplace<std::string>(v.text);
            break;
        }
        theStore().values.insert_or_assign(v.key, cachedOf(value));
        change.values.insert_or_assign(v.key, std::move(value));
    }
    submit(std::move(change)); // one transaction
}

} // namespace engine
