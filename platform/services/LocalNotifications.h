#pragma once
// Local notifications. On desktop the schedule is kept as a file in the profile folder
// (kFileName beside the preference store; in memory when the store has no folder). When the
// game closes or loses the focus, the next one due is handed to the user's session scheduler
// (SessionScheduler), which starts `tumblefist --deliver-reminders` at its time to show what is
// due and hand over the next; the game takes them back when it starts or comes back. Reminders
// that fell due while nobody could show them are shown the next time the game starts (the first
// time the schedule is used in a run): through the desktop's notification service over D-Bus
// when one answers, else written to the log. A damaged schedule file is moved aside and a fresh
// one written.
#include "platform/core/Event.h"
#include "platform/core/Math.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A notification channel as the system settings show it.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool showsBadge = false;
    bool showLights = false;
    bool vibrates = false;
    bool highPriority = false;
    int style = 3;   // None 0, NoSound 2, Default 3, Popup 4
    int privacy = 1; // Secret -1, Private 0, Public 1
};

struct LocalNotification {
    using LocalTime = std::chrono::system_clock::time_point; // fields read as local wall-clock time

    std::optional<std::int32_t> id; // a pending notification with the same id is replaced
    std::string title;
    std::string body;
    std::string subtitle;
    std::string group;
    std::string channel; // empty: the default channel
    std::optional<int> badgeNumber;
    std::optional<LocalTime> deliveryTime; // none: shown at once
    std::string smallIcon;
    std::string largeIcon;
    Color color{1.f, 1.f, 1.f, 1.f};
};

class LocalNotifications {
  public:
    static constexpr const char* kFileName = "notifications.json";

    static void registerChannel(const NotificationChannel& channel);
    static std::vector<NotificationChannel> channels();
    static void setDefaultChannel(const std::string& channelId);
    static std::string defaultChannel();

    // Adds to the schedule (replacing one with the same id); one without a delivery time, or
    // whose time has passed, is shown at once.
    static void schedule(LocalNotification notification);
    // Asks the player, where the system wants that, whether reminders may be shown (the browser's
    // prompt, at the next tap); call it when a reminder would first be useful.
    static void askPermission();
    static void cancel(std::int32_t id);
    static void cancelAll();
    // Withdraws notifications already shown in this run.
    static void dismiss(std::int32_t id);
    static void dismissAll();
    // The schedule, in delivery order.
    static std::vector<LocalNotification> pending();

    // Shows the pending notifications whose time has come and drops them from the schedule;
    // returns how many. Runs by itself the first time the schedule is used in a run.
    static int deliverDue();
    // Told of every notification shown.
    static Event<const LocalNotification&>& received();

    // How notifications are shown; returns true when shown. Tests replace it; nullptr restores
    // the desktop one (D-Bus, else the log).
    static void setPresenter(std::function<bool(const LocalNotification&)> presenter);
    // The player leaves: the earliest pending notification is handed to the session scheduler,
    // to start this program with `--deliver-reminders --profile <folder>` at its time (nothing is
    // handed over in log-only mode, in the browser, nor without a schedule file).
    static void handOver();
    // The player is back: what was handed over is taken back; the game shows its own.
    static void takeBack();
    // The session scheduler's name for this profile's reminders.
    static std::string schedulerUnit();

    // Forgets what is in memory; the next use reads the file again as at a new start.
    static void reload();
};

} // namespace engine
