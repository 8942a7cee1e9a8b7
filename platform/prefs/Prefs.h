#pragma once
// The key-value preference store: integers, floats and strings by key, kept in SQLite in the
// player's profile folder. Every write is its own transaction, so a crash loses nothing that was
// written before it. A key holds one value; writing another type replaces it, and reading it as
// a different type gives the default.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
  public:
    // Opens (or creates) the store in `folder`. A store that cannot be opened or read is moved
    // aside under a time-stamped name, reported, and replaced by a fresh one. Returns false only
    // when even a fresh store cannot be made (for example an unwritable folder).
    static bool open(const std::filesystem::path& folder);
    // Opens a store that lives only in memory (tests and tools).
    static void openInMemory();
    static void close();
    static bool isOpen();
    // The folder of the open store (empty for an in-memory one).
    static std::filesystem::path folder();

    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.f);
    static std::string getString(std::string_view key, std::string_view defaultValue = "");
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    // Kept for callers that save explicitly; every write is already durable.
    static void save() {}

    // The file name of the store inside its folder.
    static constexpr const char* kFileName = "prefs.sqlite3";
};

// The default profile folder: $XDG_DATA_HOME/tumblefist, else ~/.local/share/tumblefist.
std::filesystem::path defaultProfileFolder();

} // namespace engine
