#pragma once
// Local notifications as the reminder manager hands them to the platform: the record of one
// notification, the description of a channel, and the adapter to the system's service.
#include "framework/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vornkit {

enum class NotificationType : std::int32_t { DAY_NEXT = 1, DAY_2 = 2, DAY_3 = 3, DAY_7 = 4, HOURS = 5 };

enum class NotificationStyle { None = 0, NoSound = 2, Default = 3, Popup = 4 };
enum class PrivacyMode { Secret = -1, Private = 0, Public = 1 };

struct GameNotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    bool ShowsBadge = false;
    bool ShowLights = false;
    bool Vibrates = false;
    bool HighPriority = false;
    NotificationStyle Style = NotificationStyle::Default;
    PrivacyMode Privacy = PrivacyMode::Public;
};

struct GameNotification {
    std::optional<std::int32_t> Id;
    std::string Title, Body, Subtitle, Group;
    std::optional<int> BadgeNumber;
    // Local wall-clock time of delivery.
    std::optional<DateTime> DeliveryTime;
    std::string SmallIcon, LargeIcon;
    engine::Color Color{1.f, 1.f, 1.f, 1.f};
    // The channel it goes to; empty for the adapter's default channel.
    std::string Channel;
};

// The adapter between the reminder manager and the system's notification service.
class IGameNotificationsPlatform {
  public:
    virtual ~IGameNotificationsPlatform() = default;
    engine::Event<const GameNotification&> NotificationReceived;
    // Channel used for notifications that name none.
    std::string DefaultChannelId;

    virtual void RegisterChannel(const GameNotificationChannel& channel) = 0;
    virtual GameNotification CreateNotification() { return {}; }
    // Schedules under the notification's id (replacing a pending one with that id), on its channel
    // or the default one.
    virtual void ScheduleNotification(const GameNotification& notification) = 0;
    virtual void CancelNotification(std::int32_t notificationId) = 0;
    virtual void DismissNotification(std::int32_t notificationId) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void DismissAllDisplayedNotifications() = 0;
    // Nothing to do on the platforms the game ships on.
    virtual void OnForeground() {}
    virtual void OnBackground() {}
};

} // namespace Vornkit
