/*
 * Schedules come-back reminders when the application goes to the background and withdraws them
 * when it returns. Initialize must run once before the other calls: it stores the texts, picks the
 * platform adapter and registers the channel. From then on onApplicationPause drives the cycle,
 * and CreateAndSchedule builds each reminder and passes it to the adapter.
 * SystemNotificationsPlatform, the default adapter, translates the records into the engine's
 * notification types and keeps no schedule of its own.
 */
#include "framework/ui/GameNotificationsManager.h"

#include "framework/core/Persistence.h"
#include "framework/ui/Locale.h"
#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"

#include <cstdio>
#include <stdexcept>

namespace Vornkit {
namespace {

// Title and body alternate, and ScheduleAllNotifications picks them by index, so the order is
// fixed: 0 and 1 for the next day, up to 8 and 9 for the eight-hour reminder.
const char* const kTextIds[] = {
    "SID_NOTIF_DAY1_T", "SID_NOTIF_DAY1_D", "SID_NOTIF_DAY2_T", "SID_NOTIF_DAY2_D",   "SID_NOTIF_DAY3_T",
    "SID_NOTIF_DAY3_D", "SID_NOTIF_DAY7_T", "SID_NOTIF_DAY7_D", "SID_NOTIF_8HOURS_T", "SID_NOTIF_8HOURS_D"};

// "yyMMddHHmmssffffff" of a local time.
std::string stampOf(const DateTime& t) {
    char buf[32];
    // Ticks are 100 ns, so 1234567 ticks past the second become 123456 microseconds.
    long long fraction = (t.Ticks % DateTime::TicksPerSecond) / 10; // 10^-6 s
    std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d%02d%02d%06lld", t.Year() % 100, t.Month(), t.Day(),
                  t.Hour(), t.Minute(), t.Second(), fraction);
    return buf;
}

} // namespace

// The texts are read now and kept, so the string table has to be loaded before this call; a later
// language change does not reach them by itself.
void GameNotificationsManager::Initialize(std::string NChannel) {
    std::vector<std::string> texts;
    for (const char* id : kTextIds)
        texts.push_back(Locale::GetText(id));
    Initialize(std::move(NChannel), std::move(texts));
}

void GameNotificationsManager::Initialize(std::string NChannel,
                                          std::vector<std::string> notificationStrings) {
    if (initialized_) throw std::logic_error("NotificationsManager already initialized.");
    if (NChannel.empty()) NChannel = ApplicationIdentifier;
    NotificationTexts = std::move(notificationStrings);
    // Set before OnForeground runs below, because the cancel calls there throw while it is false.
    initialized_ = true;
    // A factory may supply another adapter; without one, or when it returns null, the system's is
    // used.
    platform_ = PlatformFactory ? PlatformFactory() : nullptr;
    if (!platform_) platform_ = std::make_unique<SystemNotificationsPlatform>();

    GameNotificationChannel channel;
    channel.Id = NChannel;
    channel.Name = "Game Channel";
    channel.Description = "Generic notifications";
    channel.Style = NotificationStyle::Popup;
    channel.ShowsBadge = false;
    channel.ShowLights = true;
    channel.Vibrates = true;
    channel.HighPriority = true;
    platform_->RegisterChannel(channel);
    platform_->DefaultChannelId = NChannel;
    OnForeground();
}

void GameNotificationsManager::RequireInitialized() const {
    if (!initialized_) throw std::logic_error("Must call Initialize() first.");
}

GameNotification GameNotificationsManager::CreateNotification() {
    RequireInitialized();
    return platform_->CreateNotification();
}

void GameNotificationsManager::ScheduleNotification(GameNotification notification) {
    RequireInitialized();
    if (!notification.Id) {
        // A stable id from the current time, kept positive.
        std::size_t h = std::hash<std::string>{}(stampOf(DateTime::Now()));
        notification.Id = static_cast<std::int32_t>(h & 0x7FFFFFFF);
    }
    platform_->ScheduleNotification(notification);
}

void GameNotificationsManager::CancelNotification(std::int32_t notificationId) {
    RequireInitialized();
    platform_->CancelNotification(notificationId);
}

void GameNotificationsManager::CancelAllNotifications() {
    RequireInitialized();
    platform_->CancelAllScheduledNotifications();
}

void GameNotificationsManager::DismissNotification(std::int32_t notificationId) {
    RequireInitialized();
    platform_->DismissNotification(notificationId);
}

void GameNotificationsManager::DismissAllNotifications() {
    RequireInitialized();
    platform_->DismissAllDisplayedNotifications();
}

// platform_ is gone after onDestroy although initialized_ stays true, so both are checked.
void GameNotificationsManager::onApplicationPause(bool paused) {
    if (!platform_ || !initialized_) return;
    inForeground = !paused;
    if (paused) {
        OnBackground();
    } else {
        CountVisit(); // the player is back
        OnForeground();
    }
}

void GameNotificationsManager::CountVisit() {
    Persistence::AddVisitedTime(DateTime::Now());
}

// Withdraws the reminders. The manager is made anew at every load of the game scene, which is
// no visit: visits are counted at the start of the game and when the player comes back.
void GameNotificationsManager::OnForeground() {
    platform_->OnForeground();
    // CreateAndSchedule uses these same enum values as ids, so the reminders can be withdrawn
    // without keeping a list.
    for (NotificationType id : {NotificationType::HOURS, NotificationType::DAY_NEXT, NotificationType::DAY_2,
                                NotificationType::DAY_3, NotificationType::DAY_7})
        CancelNotification(static_cast<std::int32_t>(id));
}

void GameNotificationsManager::OnBackground() {
    platform_->OnBackground();
    ScheduleAllNotifications();
}

// Needs at least eight texts for the four day reminders; the eight-hour one is added only when its
// own pair is there too, making ten.
void GameNotificationsManager::ScheduleAllNotifications() {
    if (!initialized_ || NotificationTexts.size() <= 7) {
        engine::log::error("Cant show notifications!");
        return;
    }
    const int h = Persistence::GetMostVisitedTime();
    const DateTime today = DateTime::Now().Date();
    // Counts from local midnight today to the player's most visited hour: with h = 18, at(1) adds
    // 86400 + 64800 = 151200 seconds and gives 18:00 tomorrow.
    auto at = [&](int days) { return today.AddSeconds(days * 86400.0 + h * 3600.0); };
    const auto& t = NotificationTexts;
    CreateAndSchedule(NotificationType::DAY_NEXT, t[0], t[1], at(1));
    CreateAndSchedule(NotificationType::DAY_2, t[2], t[3], at(2));
    CreateAndSchedule(NotificationType::DAY_3, t[4], t[5], at(3));
    CreateAndSchedule(NotificationType::DAY_7, t[6], t[7], at(7));
    // This one counts from the present moment: leaving at 22:30 sets it for 06:30.
    if (t.size() >= 10)
        CreateAndSchedule(NotificationType::HOURS, t[8], t[9], DateTime::Now().AddSeconds(8 * 3600.0));
}

// Only the body has its escapes resolved; the title goes out as stored. No channel is set here, so
// a record created without one goes to the adapter's default channel.
void GameNotificationsManager::CreateAndSchedule(NotificationType ID, const std::string& Title,
                                                 const std::string& Body, DateTime DeliveryTime) {
    GameNotification n = CreateNotification();
    n.Id = static_cast<std::int32_t>(ID);
    n.Title = Title;
    n.Body = ResolveEscapes(Body);
    n.DeliveryTime = DeliveryTime;
    n.SmallIcon = "ic_stat_mail";
    n.LargeIcon = "big";
    n.Color = {0.f, 179.f / 255.f, 2.f / 255.f, 1.f};
    ScheduleNotification(std::move(n));
}

void GameNotificationsManager::onDestroy() {
    platform_.reset();
}

// Turns two-character escapes into the characters they name. A pair is consumed whole, so an
// escaped backslash followed by n yields a backslash and an n, not a line break. An unknown pair
// and a lone backslash at the end are kept as they are.
std::string GameNotificationsManager::ResolveEscapes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[i + 1];
        switch (next) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        default:
            out += '\\';
            out += next;
            break;
        }
        ++i;
    }
    return out;
}

void SystemNotificationsPlatform::RegisterChannel(const GameNotificationChannel& ch) {
    engine::NotificationChannel out;
    out.id = ch.Id;
    out.name = ch.Name;
    out.description = ch.Description;
    out.showsBadge = ch.ShowsBadge;
    out.showLights = ch.ShowLights;
    out.vibrates = ch.Vibrates;
    out.highPriority = ch.HighPriority;
    // The numeric values of the enums cross over here, so renumbering NotificationStyle or
    // PrivacyMode changes what the engine receives.
    out.style = static_cast<int>(ch.Style);
    out.privacy = static_cast<int>(ch.Privacy);
    engine::LocalNotifications::registerChannel(out);
    // While DefaultChannelId is still empty, the channel being registered becomes the default;
    // Initialize assigns the same id right after registering.
    engine::LocalNotifications::setDefaultChannel(DefaultChannelId.empty() ? ch.Id : DefaultChannelId);
}

void SystemNotificationsPlatform::ScheduleNotification(const GameNotification& n) {
    engine::LocalNotification out;
    out.id = n.Id;
    out.title = n.Title;
    out.body = n.Body;
    out.subtitle = n.Subtitle;
    out.group = n.Group;
    out.channel = n.Channel.empty() ? DefaultChannelId : n.Channel;
    out.badgeNumber = n.BadgeNumber;
    if (n.DeliveryTime) {
        // Wall-clock ticks since 0001-01-01 to a time point whose fields read as local time.
        constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
        // Rebases to 1970 and goes from 100 ns to microseconds without a time-zone shift: one
        // second past the epoch leaves 10000000 ticks, or 1000000 microseconds.
        const std::int64_t micros = (n.DeliveryTime->Ticks - kUnixEpochTicks) / 10;
        out.deliveryTime = engine::LocalNotification::LocalTime(std::chrono::microseconds(micros));
    }
    out.smallIcon = n.SmallIcon;
    out.largeIcon = n.LargeIcon;
    out.color = n.Color;
    engine::LocalNotifications::schedule(std::move(out));
}

void SystemNotificationsPlatform::CancelNotification(std::int32_t id) {
    engine::LocalNotifications::cancel(id);
}
void SystemNotificationsPlatform::DismissNotification(std::int32_t id) {
    engine::LocalNotifications::dismiss(id);
}
void SystemNotificationsPlatform::CancelAllScheduledNotifications() {
    engine::LocalNotifications::cancelAll();
}
void SystemNotificationsPlatform::DismissAllDisplayedNotifications() {
    engine::LocalNotifications::dismissAll();
}

} // namespace Vornkit
