/*
 * Holds a per-engine list of pending notifications, mirrors it in a JSON file and shows entries as
 * their time comes. Calls that use the schedule first go through ensureLoaded, which reads the
 * current profile's file and delivers what is overdue; changes are then written back by save.
 * schedule either shows a notification at once or queues it, and deliverDue later moves due
 * entries from the queue to show. A presenter and listeners should be set before the first such
 * call, because loading can already show notifications.
 */
#include "platform/services/LocalNotifications.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/CalendarClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/DesktopNotifier.h"
#include "platform/services/ServiceMode.h"
#include "platform/services/SessionScheduler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::system_clock;

// readFile treats a file with any other version as damaged, so raising this number sets existing
// schedules aside unless older versions are read too.
constexpr int kFormatVersion = 1;

struct State {
    bool loaded = false;
    fs::path file; // empty: the schedule lives in memory only
    std::vector<NotificationChannel> channels;
    std::string defaultChannel;
    std::vector<LocalNotification> pending;
    std::map<std::int32_t, std::uint32_t> shownById; // our id → the desktop service's id
    // Without an id of ours these cannot be found singly, so only dismissAll closes them.
    std::vector<std::uint32_t> shownWithoutId;
    std::function<bool(const LocalNotification&)> presenter;
    Event<const LocalNotification&> received;
};
State& state() {
    return Engine::current().get<State>();
}

// --- the file -------------------------------------------------------------------------------

json toJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"showsBadge", c.showsBadge},
            {"showLights", c.showLights},
            {"vibrates", c.vibrates},
            {"highPriority", c.highPriority},
            {"style", c.style},
            {"privacy", c.privacy}};
}

// Only the id is required. A missing id or a value of the wrong type throws, which makes readFile
// reject the whole file and not just this channel.
NotificationChannel channelFrom(const json& j) {
    NotificationChannel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.value("name", "");
    c.description = j.value("description", "");
    c.showsBadge = j.value("showsBadge", false);
    c.showLights = j.value("showLights", false);
    c.vibrates = j.value("vibrates", false);
    c.highPriority = j.value("highPriority", false);
    c.style = j.value("style", 3);
    c.privacy = j.value("privacy", 1);
    return c;
}

json toJson(const LocalNotification& n) {
    json j = {{"title", n.title},         {"body", n.body},
              {"subtitle", n.subtitle},   {"group", n.group},
              {"channel", n.channel},     {"smallIcon", n.smallIcon},
              {"largeIcon", n.largeIcon}, {"color", {n.color.r, n.color.g, n.color.b, n.color.a}}};
    // Absent optionals are left out rather than written as null, because notificationFrom tells
    // them apart by whether the key exists.
    if (n.id) j["id"] = *n.id;
    if (n.badgeNumber) j["badge"] = *n.badgeNumber;
    // Stored in whole seconds of the local wall-clock value, so a fraction is dropped: 90.7 s is
    // written as 90.
    if (n.deliveryTime)
        j["deliveryLocal"] =
            std::chrono::duration_cast<std::chrono::seconds>(n.deliveryTime->time_since_epoch()).count();
    return j;
}

LocalNotification notificationFrom(const json& j) {
    LocalNotification n;
    if (j.contains("id")) n.id = j.at("id").get<std::int32_t>();
    n.title = j.at("title").get<std::string>();
    n.body = j.at("body").get<std::string>();
    n.subtitle = j.value("subtitle", "");
    n.group = j.value("group", "");
    n.channel = j.value("channel", "");
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    if (j.contains("badge")) n.badgeNumber = j.at("badge").get<int>();
    if (j.contains("deliveryLocal"))
        n.deliveryTime = Clock::time_point(std::chrono::seconds(j.at("deliveryLocal").get<long long>()));
    // A missing color keeps the default white; an array with fewer than four numbers throws and
    // fails the load.
    if (j.contains("color")) {
        const auto& c = j.at("color");
        n.color =
            Color{c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.at(3).get<float>()};
    }
    return n;
}

void save() {
    const State& s = state();
    if (s.file.empty()) return;
    json j = {{"version", kFormatVersion},
              {"defaultChannel", s.defaultChannel},
              {"channels", json::array()},
              {"notifications", json::array()}};
    for (const auto& c : s.channels)
        j["channels"].push_back(toJson(c));
    for (const auto& n : s.pending)
        j["notifications"].push_back(toJson(n));
    // Written beside and renamed over, so a crash leaves the old schedule or the new one.
    const fs::path temp = s.file.string() + ".tmp";
    {
        // The enclosing block destroys the stream before the rename, so its buffer is flushed and
        // the file closed by then. A write error seen here returns early and leaves the old
        // schedule file in place.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << '\n';
        if (!out) {
            log::warning("The notification schedule could not be written to " + s.file.string());
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, s.file, ec);
    if (ec) log::warning("The notification schedule could not be written to " + s.file.string());
}

std::string stamp() {
    const std::time_t t = Clock::to_time_t(CalendarClock::utcNow());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// Keeps a damaged file for the player under a new name; the schedule starts afresh.
void moveAside(const std::string& why) {
    const State& s = state();
    fs::path aside = s.file.string() + ".damaged-" + stamp();
    // The stamp has one-second resolution, so a name already taken gets a suffix, first "-2", then
    // "-3".
    for (int n = 2; fs::exists(aside); ++n)
        aside = s.file.string() + ".damaged-" + stamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(s.file, aside, ec);
    log::warning("The notification schedule " + s.file.string() + " was damaged (" + why +
                 "); it was moved to " + aside.filename().string() + " and a fresh one was started");
}

void readFile() {
    State& s = state();
    std::error_code ec;
    // A missing file is a normal first start: the lists stay empty and nothing is written.
    // symlink_status does not follow links, so a dangling link counts as present.
    if (s.file.empty() || fs::symlink_status(s.file, ec).type() == fs::file_type::not_found) return;
    try {
        std::string text, why;
        if (!readBoundedFile(s.file, kMaxDataFileBytes, text, why)) throw std::runtime_error("it " + why);
        const json j = json::parse(text);
        // A missing version reads as 0 and is refused like an unknown one.
        if (!j.is_object() || j.value("version", 0) != kFormatVersion)
            throw std::runtime_error("unknown format");
        // Entries are parsed into local lists first, so a bad entry halfway through never leaves
        // half a schedule in the state.
        std::vector<NotificationChannel> channels;
        std::vector<LocalNotification> pending;
        for (const auto& c : j.at("channels"))
            channels.push_back(channelFrom(c));
        for (const auto& n : j.at("notifications"))
            pending.push_back(notificationFrom(n));
        s.channels = std::move(channels);
        s.pending = std::move(pending);
        s.defaultChannel = j.value("defaultChannel", "");
    } catch (const std::exception& e) {
        // Needed even with the local lists: a defaultChannel of the wrong type throws after both
        // lists were moved into the state.
        s.channels.clear();
        s.pending.clear();
        s.defaultChannel.clear();
        moveAside(e.what());
        save();
    }
}

// An empty path means memory only; save and readFile both return early on it.
fs::path scheduleFile() {
    const fs::path folder = Prefs::isOpen() ? Prefs::folder() : fs::path();
    return folder.empty() ? fs::path() : folder / LocalNotifications::kFileName;
}

// Reads the schedule the first time it is used in a run (or after the profile changed) and shows
// what fell due while the game was closed.
void ensureLoaded() {
    State& s = state();
    const fs::path file = scheduleFile();
    // Comparing the path catches a profile change. The old lists are then dropped, including
    // entries scheduled in memory before the preferences had a folder.
    if (s.loaded && file == s.file) return;
    // Must be set, along with the file, before deliverDue below, which calls ensureLoaded again;
    // otherwise the two would recurse without end.
    s.loaded = true;
    s.file = file;
    s.channels.clear();
    s.pending.clear();
    s.defaultChannel.clear();
    readFile();
    LocalNotifications::deliverDue();
}

// --- showing --------------------------------------------------------------------------------

bool showOnDesktop(const LocalNotification& n) {
    if (!services::headless()) {
        bool urgent = false;
        // An entry read from the file may have no channel, so the default is applied here too. An
        // unregistered channel id leaves the notification not urgent.
        for (const auto& c : state().channels)
            if (c.id == (n.channel.empty() ? state().defaultChannel : n.channel)) urgent = c.highPriority;
        if (auto serviceId = desktop::notify(n.title, n.body, urgent)) {
            if (n.id)
                state().shownById[*n.id] = *serviceId;
            else
                state().shownWithoutId.push_back(*serviceId);
            return true;
        }
    }
    // Reached when headless or when no service answered. No service id is stored, so dismiss has
    // nothing to close for it.
    log::info("Notification: " + n.title + " / " + n.body);
    return true;
}

void show(const LocalNotification& n) {
    State& s = state();
    if (s.presenter)
        s.presenter(n);
    else
        showOnDesktop(n);
    s.received.invoke(n);
}

// The exact moment counts as due: at 18:00:00 an entry for 18:00:00 is shown and one for 18:00:01
// waits. Both times must be local wall-clock values, or the result shifts by the time zone offset.
bool isDue(const LocalNotification& n, Clock::time_point now) {
    return !n.deliveryTime || *n.deliveryTime <= now;
}

// The stable sort keeps entries with equal times in the order they were scheduled. handOver relies
// on this order to find the earliest one.
void sortPending() {
    std::stable_sort(state().pending.begin(), state().pending.end(), [](const auto& a, const auto& b) {
        return a.deliveryTime.value_or(Clock::time_point::min()) <
               b.deliveryTime.value_or(Clock::time_point::min());
    });
}

} // namespace

void LocalNotifications::registerChannel(const NotificationChannel& channel) {
    ensureLoaded();
    auto& list = state().channels;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.id == channel.id; });
    // The whole channel is overwritten, not merged, and keeps its place in the list.
    if (it != list.end())
        *it = channel;
    else
        list.push_back(channel);
    save();
}

std::vector<NotificationChannel> LocalNotifications::channels() {
    ensureLoaded();
    return state().channels;
}

void LocalNotifications::setDefaultChannel(const std::string& channelId) {
    ensureLoaded();
    state().defaultChannel = channelId;
    save();
}

std::string LocalNotifications::defaultChannel() {
    ensureLoaded();
    return state().defaultChannel;
}

void LocalNotifications::askPermission() {
    desktop::askPermission();
}

void LocalNotifications::schedule(LocalNotification notification) {
    ensureLoaded();
    // The channel is fixed now, so a later setDefaultChannel does not move notifications already
    // queued.
    if (notification.channel.empty()) notification.channel = state().defaultChannel;
    if (isDue(notification, CalendarClock::localNow())) {
        show(notification);
        return;
    }
    auto& list = state().pending;
    // The check for an id matters because two empty optionals compare equal: without it, adding a
    // notification with no id would remove every other pending one with no id.
    if (notification.id) std::erase_if(list, [&](const auto& n) { return n.id == notification.id; });
    list.push_back(std::move(notification));
    sortPending();
    save();
}

void LocalNotifications::cancel(std::int32_t id) {
    ensureLoaded();
    // An empty id never equals a number, so entries without one are removed only by cancelAll or
    // delivery. The file is rewritten only when something was removed.
    if (std::erase_if(state().pending, [&](const auto& n) { return n.id == id; }) > 0) save();
}

void LocalNotifications::cancelAll() {
    ensureLoaded();
    state().pending.clear();
    save();
}

// Touches only what the desktop service has shown; a pending notification with the same id stays
// scheduled.
void LocalNotifications::dismiss(std::int32_t id) {
    auto& shown = state().shownById;
    if (auto it = shown.find(id); it != shown.end()) {
        desktop::close(it->second);
        shown.erase(it);
    }
}

void LocalNotifications::dismissAll() {
    State& s = state();
    for (const auto& [id, serviceId] : s.shownById)
        desktop::close(serviceId);
    for (std::uint32_t serviceId : s.shownWithoutId)
        desktop::close(serviceId);
    s.shownById.clear();
    s.shownWithoutId.clear();
}

std::vector<LocalNotification> LocalNotifications::pending() {
    ensureLoaded();
    return state().pending;
}

int LocalNotifications::deliverDue() {
    ensureLoaded();
    // Read once, so the whole pass judges entries against the same moment.
    const auto now = CalendarClock::localNow();
    std::vector<LocalNotification> due;
    auto& list = state().pending;
    for (auto it = list.begin(); it != list.end();) {
        if (isDue(*it, now)) {
            due.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return 0;
    // Saved before showing, so a crash while showing cannot bring the same notifications back at
    // the next start. Showing from the separate list also lets a listener call schedule or cancel
    // without disturbing this loop.
    save();
    for (const auto& n : due)
        show(n);
    return static_cast<int>(due.size());
}

Event<const LocalNotification&>& LocalNotifications::received() {
    return state().received;
}

void LocalNotifications::setPresenter(std::function<bool(const LocalNotification&)> presenter) {
    state().presenter = std::move(presenter);
}

std::string LocalNotifications::schedulerUnit() {
    ensureLoaded();
    // Derived from the file path, so profiles in different folders normally get different names.
    // Only the low 32 bits are used, padded to eight hex digits: 0x1a2b gives the suffix
    // "00001a2b". The text needs 29 characters and its terminator, which fits the buffer.
    const std::size_t h = std::hash<std::string>{}(state().file.string());
    char text[40];
    std::snprintf(text, sizeof text, "tumblefist-reminders-%08zx", h & 0xffffffffu);
    return text;
}

void LocalNotifications::handOver() {
#ifndef __EMSCRIPTEN__
    ensureLoaded();
    const State& s = state();
    std::error_code ec;
    // The path of the running program, which the scheduler is to start later. A failed read gives
    // an empty string, and then nothing is handed over.
    const std::string program = fs::read_symlink("/proc/self/exe", ec).string();
    if (services::headless() || s.file.empty() || program.empty()) return;
    SessionScheduler& scheduler = SessionScheduler::current();
    // The list is in delivery order, so the first entry with a time is the earliest. Only that one
    // is handed over.
    const auto next = std::find_if(s.pending.begin(), s.pending.end(),
                                   [](const LocalNotification& n) { return n.deliveryTime.has_value(); });
    if (next == s.pending.end()) {
        // With nothing left to deliver, a timer from an earlier handover must not start the game.
        scheduler.cancel(schedulerUnit());
        return;
    }
    const std::string folder = s.file.parent_path().string();
    if (scheduler.schedule(schedulerUnit(), *next->deliveryTime,
                           {program, "--deliver-reminders", "--profile", folder}))
        log::info("Reminders: the next one is handed to the session scheduler (" + schedulerUnit() + ")");
#endif
}

void LocalNotifications::takeBack() {
    // Needed before the check below, since it sets the file path that both the check and the unit
    // name use. It may also show overdue reminders.
    ensureLoaded();
    if (services::headless() || state().file.empty()) return;
    SessionScheduler::current().cancel(schedulerUnit());
}

// Nothing is saved here, so a memory-only schedule is lost. The presenter and listeners stay, but
// the service ids go, so notifications already on screen can no longer be dismissed from here.
void LocalNotifications::reload() {
    State& s = state();
    s.loaded = false;
    s.file.clear();
    s.channels.clear();
    s.pending.clear();
    s.defaultChannel.clear();
    s.shownById.clear();
    s.shownWithoutId.clear();
}

} // namespace engine
