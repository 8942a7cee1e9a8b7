/*
 * Forks a child that becomes the game, with its output sent to a temporary log file, while the
 * parent polls that file and the child's state. `wait` and `kill` both end in `finish`, which
 * turns the raw status into a `GameRun` and marks the process as collected, so its status is taken
 * only once. An object destroyed early kills its game, and the log file is removed with it.
 */
#include "GameProcess.h"

#include "tests/support/EngineTest.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace savetest {

std::filesystem::path gameExecutable() {
    return std::filesystem::path(TF_BINARY_DIR) / "tumblefist";
}

GameProcess::GameProcess(const std::vector<std::string>& args, const std::function<void()>& inChild) {
    static std::random_device rd;
    // The process id and a random number keep the logs of tests running side by side apart.
    outputFile_ = std::filesystem::temp_directory_path() /
                  ("tumblefist-run-" + std::to_string(::getpid()) + "-" + std::to_string(rd()) + ".log");
    const std::string exe = gameExecutable().string();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Both streams are duplicates of one descriptor and share its file position, so they
        // append after each other instead of overwriting.
        const int out = ::open(outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::close(out);
        // The drivers of a window keep allocations to the end; the game's own faults still abort it.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0", 1);
        if (inChild) inChild();
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
}

GameProcess::~GameProcess() {
    if (pid_ > 0) kill();
    std::error_code ec;
    std::filesystem::remove(outputFile_, ec);
}

std::string GameProcess::outputSoFar() const {
    return tftest::fileBytes(outputFile_);
}

GameRun GameProcess::finish(int status) {
    // Once collected, the id may be given to another process, and a later `kill` must not hit that
    // one.
    pid_ = -1;
    GameRun r;
    // A game ended by SIGKILL, signal 9, gives 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.output = outputSoFar();
    return r;
}

GameRun GameProcess::wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (pid_ > 0) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) return finish(status);
        if (std::chrono::steady_clock::now() > end) return kill();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Already collected: the result is empty, with exit code -1.
    return {};
}

GameRun GameProcess::kill() {
    if (pid_ <= 0) return {};
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return finish(status);
}

bool GameProcess::waitForOutput(const std::string& text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (outputSoFar().find(text) != std::string::npos) return true;
        // Ended already? (Looked at without collecting it, so wait still gives its exit code.)
        siginfo_t info{};
        // `waitid` also returns 0 while the child runs, leaving `si_pid` at 0, hence the
        // comparison. The output is read once more because the text may have come just before the
        // end.
        if (pid_ <= 0 || (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                          info.si_pid == pid_))
            return outputSoFar().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

GameRun runGame(const std::vector<std::string>& args, const std::function<void()>& inChild) {
    GameProcess game(args, inChild);
    return game.wait();
}

} // namespace savetest
