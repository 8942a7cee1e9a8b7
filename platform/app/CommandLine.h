#pragma once
// The command line of the game executable.
#include "platform/core/Screen.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// A switch that the game adds to the command line (for example a debug menu).
struct FlagSpec {
    std::string name; // with the leading dashes
    std::string help;
    bool takesValue = false;     // the option is followed by a value (kept in AppOptions::values)
    bool positiveNumber = false; // that value is a whole number from 1 (anything else is refused)
};

struct AppOptions {
    bool headless = false;
    std::optional<long long> frames; // quit after this many frames
    std::optional<std::uint64_t> seed;
    std::string profile; // empty: the default profile folder
    std::string scene;   // empty: the first scene of the build
    bool autoplay = false;
    std::string screenshot;                    // PNG of the last frame
    std::string uiDump;                        // JSON of the visible UI of the last frame
    std::string record;                        // write a replay of this run here
    std::string replay;                        // play this replay instead of taking the devices' input
    std::optional<int> untilLevel;             // stop a replay when this level ends
    bool frameStats = false;                   // log frame-time percentiles at exit
    bool deliverReminders = false;             // show the reminders due, hand over the next, exit
    std::optional<std::pair<int, int>> screen; // window (or headless screen) size in pixels
    std::optional<float> scale;                // pixels per point
    std::optional<ScreenInsets> safeArea;      // safe-area insets in pixels
    std::set<std::string> flags;               // game switches that were given
    std::map<std::string, std::string> values; // the values of game options that take one
    bool help = false;

    bool has(const std::string& flag) const { return flags.count(flag) > 0; }
    // The options of the running application.
    static AppOptions& current();
};

struct ParseResult {
    AppOptions options;
    std::string error; // empty when the line was understood
};

ParseResult parseCommandLine(const std::vector<std::string>& args, const std::vector<FlagSpec>& gameFlags);
std::string usageText(const std::vector<FlagSpec>& gameFlags);

} // namespace engine
