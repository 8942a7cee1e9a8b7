#pragma once
// The user's session scheduler: it runs a command of ours at a time of day while the game is
// closed, which is how return reminders reach a player who is away. On desktop Linux it is a
// systemd user timer made with `systemd-run --user` (`systemctl --user list-timers` lists it);
// where no user session manager answers, the first attempt says so once in the log and reminders
// wait for the next start of the game, as before. Tests put a fake in its place.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SessionScheduler {
  public:
    using LocalTime = std::chrono::system_clock::time_point; // fields read as local wall-clock time

    virtual ~SessionScheduler() = default;
    // Runs `command` (no shell: the program and its arguments) at `when` under the name `unit`,
    // replacing what was scheduled under that name; false when no scheduler took it.
    virtual bool schedule(const std::string& unit, LocalTime when,
                          const std::vector<std::string>& command) = 0;
    // Drops what is scheduled under `unit` (nothing when there is none).
    virtual void cancel(const std::string& unit) = 0;

    // The scheduler in use: the systemd user timers unless a test set another.
    static SessionScheduler& current();
    // Replaces it; nullptr puts the systemd one back.
    static void set(std::unique_ptr<SessionScheduler> scheduler);
};

} // namespace engine
