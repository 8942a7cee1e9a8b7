#include "platform/app/DeviceEvents.h"

#include "platform/core/Screen.h"
#include "platform/replay/FrameTape.h"
#include "platform/scene/World.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/SocialSdk.h"

#include <cmath>

namespace engine {

void applyDeviceEvent(const DeviceEvent& e) {
    // While a round plays again from its recording, the players' own input waits.
    if (!FrameTape::admit(e)) return;
    if (feedInput(e)) return;
    switch (e.kind) {
    case DeviceEvent::Kind::Focus:
        // Keys let go while away must not stay held (a replay playing keeps its own).
        if (!e.down && !FrameTape::playing()) Input::clear();
        World::current().notifyFocus(e.down);
        World::current().notifyPause(!e.down);
        // Away, the session scheduler brings the reminders; back, the game shows its own.
        if (e.down)
            LocalNotifications::takeBack();
        else
            LocalNotifications::handOver();
        SocialSdk::notifyGameShown(e.down);
        break;
    case DeviceEvent::Kind::Resize:
        Screen::setSize(static_cast<int>(std::lround(e.x)), static_cast<int>(std::lround(e.y)));
        Screen::setDpi(e.dpi);
        if (e.scale > 0) {
            Screen::setScale(e.scale);
            Screen::setSafeAreaInsets(e.insets);
        }
        break;
    default:
        break;
    }
}

void applyDeviceEvents(const std::vector<DeviceEvent>& events) {
    for (const DeviceEvent& e : events)
        applyDeviceEvent(e);
}

} // namespace engine
