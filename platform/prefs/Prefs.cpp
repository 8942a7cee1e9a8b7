#include "platform/prefs/Prefs.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

// Value kinds stored beside each value.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

struct Store {
    sqlite3* db = nullptr;
    std::filesystem::path folder;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;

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

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens the database and checks that it is readable; on failure leaves nothing open.
bool tryOpen(const std::string& path, Store& s) {
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        s.shut();
        return false;
    }
    sqlite3_busy_timeout(s.db, 2000);
    bool ok =
        exec(s.db, "PRAGMA journal_mode=WAL;") && exec(s.db, "PRAGMA synchronous=FULL;") &&
        exec(s.db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);") &&
        exec(s.db, "PRAGMA quick_check;") && exec(s.db, "SELECT count(*) FROM prefs;");
    ok = ok && sqlite3_prepare_v2(s.db, "SELECT kind, value FROM prefs WHERE key=?1", -1, &s.get, nullptr) ==
                   SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                                  -1, &s.put, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key=?1", -1, &s.del, nullptr) == SQLITE_OK;
    if (!ok) s.shut();
    return ok;
}

std::string timeStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a store that cannot be used out of the way, keeping it (and its WAL files) for the player.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += ".damaged-" + timeStamp();
    for (int n = 1; std::filesystem::exists(aside); ++n)
        aside = file.string() + ".damaged-" + timeStamp() + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file.string() + suffix;
        if (std::filesystem::exists(side)) std::filesystem::rename(side, aside.string() + suffix, ec);
    }
    return aside;
}

bool findValue(std::string_view key, int kind, sqlite3_stmt*& row) {
    if (!g_store.db) return false;
    sqlite3_stmt* s = g_store.get;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) != kind) return false;
    row = s;
    return true;
}

template <class Bind> void putValue(std::string_view key, int kind, Bind bindValue) {
    if (!g_store.db) {
        log::warning("Preference store is not open; value of '" + std::string(key) + "' is not kept");
        return;
    }
    sqlite3_stmt* s = g_store.put;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, kind);
    bindValue(s);
    if (sqlite3_step(s) != SQLITE_DONE)
        log::error("Preference store write failed for '" + std::string(key) +
                   "': " + sqlite3_errmsg(g_store.db));
    sqlite3_reset(s);
}

} // namespace

bool Prefs::open(const std::filesystem::path& folder) {
    close();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    if (!tryOpen(file.string(), g_store)) {
        if (std::filesystem::exists(file)) {
            std::filesystem::path aside = moveAside(file);
            log::warning("Preference store " + file.string() + " could not be read; kept it as " +
                         aside.string() + " and started a fresh one");
        }
        if (!tryOpen(file.string(), g_store)) {
            log::error("Preference store cannot be created in " + folder.string());
            return false;
        }
    }
    g_store.folder = folder;
    return true;
}

void Prefs::openInMemory() {
    close();
    tryOpen(":memory:", g_store);
}

void Prefs::close() {
    g_store.shut();
    g_store.folder.clear();
}
bool Prefs::isOpen() {
    return g_store.db != nullptr;
}
std::filesystem::path Prefs::folder() {
    return g_store.folder;
}

int Prefs::getInt(std::string_view key, int defaultValue) {
    sqlite3_stmt* row = nullptr;
    int v = findValue(key, kInt, row) ? sqlite3_column_int(row, 1) : defaultValue;
    if (g_store.get) sqlite3_reset(g_store.get);
    return v;
}

float Prefs::getFloat(std::string_view key, float defaultValue) {
    sqlite3_stmt* row = nullptr;
    float v = findValue(key, kFloat, row) ? static_cast<float>(sqlite3_column_double(row, 1)) : defaultValue;
    if (g_store.get) sqlite3_reset(g_store.get);
    return v;
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    sqlite3_stmt* row = nullptr;
    std::string v(defaultValue);
    if (findValue(key, kString, row)) {
        const unsigned char* text = sqlite3_column_text(row, 1);
        v.assign(text ? reinterpret_cast<const char*>(text) : "",
                 static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
    }
    if (g_store.get) sqlite3_reset(g_store.get);
    return v;
}

void Prefs::setInt(std::string_view key, int value) {
    putValue(key, kInt, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}
void Prefs::setFloat(std::string_view key, float value) {
    putValue(key, kFloat, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}
void Prefs::setString(std::string_view key, std::string_view value) {
    putValue(key, kString, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool Prefs::hasKey(std::string_view key) {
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
    sqlite3_stmt* s = g_store.del;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_reset(s);
}

void Prefs::deleteAll() {
    if (g_store.db) exec(g_store.db, "DELETE FROM prefs;");
}

std::filesystem::path defaultProfileFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tumblefist";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "tumblefist";
}

} // namespace engine
