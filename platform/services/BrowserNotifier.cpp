// The browser's notification service: the Notification API, used once the player has allowed
// notifications for the page (the page asks when the game first has a reminder worth showing:
// askPermission, after the first win). Without that permission nothing
// is shown here and the notification goes to the log.
#include "platform/services/DesktopNotifier.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The id the page gave the shown notification, or 0 when it could not show one.
// JavaScript inside, kept as written:
// clang-format off
EM_JS(unsigned, showBrowserNotification, (const char* title, const char* body, int urgent), {
    if (typeof Notification == "undefined" || Notification.permission != "granted") return 0;
    try {
        var n =
            new Notification(UTF8ToString(title), {body : UTF8ToString(body), requireInteraction : !!urgent});
        Module.tfNotifications = Module.tfNotifications || {next : 1, shown : {}};
        var id = Module.tfNotifications.next++;
        Module.tfNotifications.shown[id] = n;
        return id;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// JavaScript inside, kept as written:
// clang-format off
EM_JS(void, closeBrowserNotification, (unsigned id), {
    var shown = Module.tfNotifications && Module.tfNotifications.shown;
    if (shown && shown[id]) {
        shown[id].close();
        delete shown[id];
    }
});
// clang-format on

// The page asks at the player's next tap (a prompt needs one in some browsers), once.
EM_JS(void, askForBrowserNotifications, (), {
    if (Module.tfAskForNotifications) Module.tfAskForNotifications();
});

namespace engine::desktop {

std::optional<std::uint32_t> notify(const std::string& title, const std::string& body, bool urgent) {
    const unsigned id = showBrowserNotification(title.c_str(), body.c_str(), urgent ? 1 : 0);
    if (id == 0) return std::nullopt;
    return id;
}

void close(std::uint32_t serviceId) {
    closeBrowserNotification(serviceId);
}
void askPermission() {
    askForBrowserNotifications();
}

} // namespace engine::desktop
#endif
