#pragma once
// The application: reads the command line, opens the profile, registers the game's scenes and
// runs the frame loop, in a window or headless. It owns the engine its game runs on.
#include "platform/app/CommandLine.h"
#include "platform/core/Engine.h"

#include <functional>
#include <memory>
#include <optional>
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

class FrameStats;
class ReplaySession;
class Window;

// One game: its engine, its profile, its replay and (unless headless) its window. runApplication
// runs one to its end; several headless ones can run side by side in one process, a frame each
// in turn (each step makes the game's own engine current for the frame).
class Application {
  public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Everything up to the first frame: the command line, the profile, the devices, the first
    // scene. The exit code when the run ends before its first frame (a bad command line, --help, a
    // profile that cannot be used), nothing when frames are to run.
    std::optional<int> start(int argc, char** argv, const AppConfig& config);
    // Runs one headless frame with this game's engine current; false once the run is over (it
    // quit, ran its --frames or played its replay), when only finish() remains.
    bool step();
    // Runs the frames to the end (in the window, when there is one).
    void run();
    // Everything after the last frame (the saves written, the devices let go): the exit code.
    int finish();

    Engine& engine() { return engine_; }

  private:
    bool over() const;
    Engine engine_;
    const AppConfig* config_ = nullptr;
    std::unique_ptr<ReplaySession> session_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<FrameStats> stats_; // with --frame-stats
    bool screenshotOk_ = true;
    bool finished_ = false;
};

// Returns the process exit code: 0 on a clean quit, 1 on a fatal error, 2 for a bad command line.
int runApplication(int argc, char** argv, const AppConfig& config);

} // namespace engine
