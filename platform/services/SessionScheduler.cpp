#include "platform/services/SessionScheduler.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

// Runs a program with its arguments (no shell), its output thrown away; its exit code, or -1
// when it could not be started.
int run(const std::vector<std::string>& argv) {
#ifdef __EMSCRIPTEN__
    (void)argv;
    return -1;
#else
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// "YYYY-MM-DD HH:MM:SS" of a local wall-clock time, as systemd's calendar events read it.
std::string calendarOf(SessionScheduler::LocalTime when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm); // the fields already hold local time
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// A transient timer and service of the user's systemd instance per unit name.
class SystemdUserTimers : public SessionScheduler {
  public:
    bool schedule(const std::string& unit, LocalTime when, const std::vector<std::string>& command) override {
        if (unavailable_) return false;
        cancel(unit);
        std::vector<std::string> argv = {"systemd-run",
                                         "--user",
                                         "--quiet",
                                         "--collect",
                                         "--unit=" + unit,
                                         "--on-calendar=" + calendarOf(when),
                                         "--timer-property=AccuracySec=1min",
                                         "--"};
        argv.insert(argv.end(), command.begin(), command.end());
        if (run(argv) == 0) return true;
        unavailable_ = true;
        log::warning("Reminders: no user session scheduler answered (systemd-run --user failed); they are "
                     "shown at the next start of the game instead");
        return false;
    }
    void cancel(const std::string& unit) override {
        if (unavailable_) return;
        run({"systemctl", "--user", "stop", unit + ".timer", unit + ".service"});
    }

  private:
    bool unavailable_ = false; // said once; not asked again in this run
};

struct SchedulerSlot {
    std::unique_ptr<SessionScheduler> scheduler;
};
std::unique_ptr<SessionScheduler>& slot() {
    return Engine::current().get<SchedulerSlot>().scheduler;
}

} // namespace

SessionScheduler& SessionScheduler::current() {
    if (!slot()) slot() = std::make_unique<SystemdUserTimers>();
    return *slot();
}

void SessionScheduler::set(std::unique_ptr<SessionScheduler> scheduler) {
    slot() = std::move(scheduler);
}

} // namespace engine
