#pragma once
// The application: reads the command line, opens the profile, registers the game's scenes and
// runs the frame loop, in a window or headless.
#include "platform/app/CommandLine.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct AppConfig {
    std::string title = "Tumblefist";
    std::vector<FlagSpec> gameFlags;
    // Registers every scene of the build with the world.
    std::function<void()> registerScenes;
    // Runs once the profile is open, before the first scene is loaded.
    std::function<void(const AppOptions&)> onStart;
    // The scene the game starts in unless --scene says otherwise.
    std::string firstScene;
};

// Whether the game may end itself (a quit from its menu): not in a web page, which its tab closes.
bool applicationCanQuit();

// Returns the process exit code: 0 on a clean quit, 1 on a fatal error, 2 for a bad command line.
int runApplication(int argc, char** argv, const AppConfig& config);

} // namespace engine
