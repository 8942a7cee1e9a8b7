#pragma once
// Runs the game executable as a player would, in a process of its own: its exit code and what it
// printed, or a kill at a chosen moment.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace savetest {

struct GameRun {
    int exitCode = -1;  // 128 + signal when it was killed
    std::string output; // stdout and stderr together
    bool contains(const std::string& text) const { return output.find(text) != std::string::npos; }
};

class GameProcess {
  public:
    // Starts the game with `args`; `inChild` runs in the new process just before the game is
    // started (to lower its limits or its user).
    explicit GameProcess(const std::vector<std::string>& args, const std::function<void()>& inChild = {});
    ~GameProcess();
    pid_t pid() const { return pid_; }
    // Waits for the end (killing the game after `limit`).
    GameRun wait(std::chrono::milliseconds limit = std::chrono::seconds(60));
    // Kills the game with SIGKILL and collects it.
    GameRun kill();
    // What it has printed so far.
    std::string outputSoFar() const;
    // Waits until the output contains `text`; false when the game ended or `limit` passed first.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds limit);

  private:
    pid_t pid_ = -1;
    std::filesystem::path outputFile_;
    GameRun finish(int status);
};

// Runs the game to its end.
GameRun runGame(const std::vector<std::string>& args, const std::function<void()>& inChild = {});

// The game executable of this build.
std::filesystem::path gameExecutable();

} // namespace savetest
