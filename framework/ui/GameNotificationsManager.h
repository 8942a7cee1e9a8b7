#pragma once
// Return reminders: when the player leaves, local notifications are scheduled for the next,
// second, third and seventh day at the hour the player most often comes back, and one eight hours
// later; coming back counts the visit and withdraws them all (a new load of the game scene is no
// visit). Texts are localised.
#include "framework/ui/GameNotification.h"
#include "platform/core/Engine.h"
#include "platform/scene/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vornkit {

class GameNotificationsManager : public engine::Component {
  public:
    // Makes the platform adapter at Initialize (the application installs the system's one).
    static inline engine::PerEngine<std::function<std::unique_ptr<IGameNotificationsPlatform>()>>
        PlatformFactory;
    // Used when Initialize gets an empty channel id.
    static constexpr const char* ApplicationIdentifier = "tumblefist.game";

    bool inForeground = true;
    std::vector<std::string> NotificationTexts;
    // Channel id set in the content; the scene passes it to Initialize.
    std::string GameChannelString;

    IGameNotificationsPlatform* Platform() const { return platform_.get(); }
    bool Initialized() const { return initialized_; }

    // Fetches the ten reminder texts through the localisation layer.
    void Initialize(std::string NChannel);
    // Sets up the adapter and the channel; a second call throws std::logic_error.
    void Initialize(std::string NChannel, std::vector<std::string> notificationStrings);

    // These throw std::logic_error("Must call Initialize() first.") before Initialize.
    GameNotification CreateNotification();
    void ScheduleNotification(GameNotification notification);
    void CancelNotification(std::int32_t notificationId);
    void CancelAllNotifications();
    void DismissNotification(std::int32_t notificationId);
    void DismissAllNotifications();

    void ScheduleAllNotifications();
    void CreateAndSchedule(NotificationType ID, const std::string& Title, const std::string& Body,
                           DateTime DeliveryTime);

    // Counts a visit of the player (the start of the game calls it; a return from a pause too).
    static void CountVisit();

    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    // "\n", "\t", "\r", "\\", "\"" written in a text become the characters they name.
    static std::string ResolveEscapes(const std::string& text);

  private:
    void RequireInitialized() const;
    void OnForeground();
    void OnBackground();

    std::unique_ptr<IGameNotificationsPlatform> platform_;
    bool initialized_ = false;
};

// The adapter over the engine's local notifications (the desktop schedule, Android's service).
class SystemNotificationsPlatform : public IGameNotificationsPlatform {
  public:
    void RegisterChannel(const GameNotificationChannel& channel) override;
    void ScheduleNotification(const GameNotification& notification) override;
    void CancelNotification(std::int32_t notificationId) override;
    void DismissNotification(std::int32_t notificationId) override;
    void CancelAllScheduledNotifications() override;
    void DismissAllDisplayedNotifications() override;
};

} // namespace Vornkit
