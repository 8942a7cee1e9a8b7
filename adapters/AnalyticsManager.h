#pragma once
// The analytics adapter: every event becomes one JSON line in "analytics.jsonl" in the profile
// folder (nothing is written for an in-memory profile) and one info line in the log.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class AnalyticsManager {
  public:
    using Value = std::variant<std::int32_t, std::string>;
    using Params = std::vector<std::pair<std::string, Value>>;

    // Sends one event; `buffered` is accepted for the game's calls and has no effect on desktop.
    static void LogEvent(const std::string& name, const Params& params, bool buffered = false);
    // The file the events go to, or empty when they are only logged.
    static std::filesystem::path outputFile();

    static constexpr const char* kFileName = "analytics.jsonl";
};
