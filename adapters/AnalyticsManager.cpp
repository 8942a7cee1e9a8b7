/*
 * Turns each event into one JSON object, logs it, and appends it to a file when the preferences
 * have a folder.
 */
#include "adapters/AnalyticsManager.h"

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <nlohmann/json.hpp>

#include <fstream>

std::filesystem::path AnalyticsManager::outputFile() {
    std::filesystem::path folder = engine::Prefs::folder();
    return folder.empty() ? std::filesystem::path() : folder / kFileName;
}

void AnalyticsManager::LogEvent(const std::string& name, const Params& params, bool /*buffered*/) {
    nlohmann::json line = {{"event", name}};
    // Starts as an object so that an event without parameters writes {} instead of null.
    nlohmann::json values = nlohmann::json::object();
    // The visitor keeps each value's own type, so integers stay JSON numbers; a repeated key keeps
    // its last value.
    for (const auto& [key, value] : params)
        std::visit([&, &k = key](const auto& v) { values[k] = v; }, value);
    line["params"] = values;
    std::string text = line.dump();
    engine::log::info("analytics: " + text);
    std::filesystem::path file = outputFile();
    if (file.empty()) return;
    std::ofstream out(file, std::ios::app);
    if (!out) {
        engine::log::warning("analytics: cannot write " + file.string());
        return;
    }
    out << text << '\n';
}
