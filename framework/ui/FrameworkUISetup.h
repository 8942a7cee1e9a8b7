#pragma once
// One call for a scene builder that wants the framework's interface services: the UI assets
// registered, the string table loading (Locale), the return reminders initialised on the given
// channel once the texts are there, and a main canvas whose popup layer holds the message popups
// and the rate-us controller. The object pool's fly-to entry comes from resVFXPool() (UIAssets.h).
#include <string>

namespace engine {
class GameObject;
}

namespace Vornkit {

class Locale;
class GameNotificationsManager;
class UIPopUps;
class RateUsController;

struct FrameworkUI {
    Locale* locale = nullptr;
    GameNotificationsManager* notifications = nullptr;
    engine::GameObject* canvas = nullptr;
    UIPopUps* popups = nullptr;
    RateUsController* rateUs = nullptr;
};

inline constexpr const char* kReminderChannel = "tumblefist_reminders";

FrameworkUI buildFrameworkUI(const std::string& reminderChannel = kReminderChannel);

} // namespace Vornkit
