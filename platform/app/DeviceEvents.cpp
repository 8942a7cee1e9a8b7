#include "platform/app/DeviceEvents.h"

#include "platform/core/Screen.h"
#include "platform/scene/World.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/SocialSdk.h"

#include <cmath>

namespace engine {

void applyDeviceEvent(const DeviceEvent& e) {
    switch (e.kind) {
    case DeviceEvent::Kind::Key:
        Input::feedKey(static_cast<Key>(e.code), e.down);
        break;
    case DeviceEvent::Kind::PointerMove:
        Input::feedPointerPosition({e.x, e.y});
        break;
    case DeviceEvent::Kind::PointerButton:
        Input::feedPointerButton(e.code, e.down);
        break;
    case DeviceEvent::Kind::Touch:
        Input::feedTouch(e.code, {e.x, e.y}, e.down);
        break;
    case DeviceEvent::Kind::PadButton:
        Input::feedGamepadButton(e.padButtonCode(), e.down, e.padNumber());
        break;
    case DeviceEvent::Kind::PadStick:
        Input::feedGamepadStick({e.x, e.y});
        break;
    case DeviceEvent::Kind::PadStickOf:
        Input::feedGamepadStick({e.x, e.y}, e.padNumber());
        break;
    case DeviceEvent::Kind::Focus:
        if (!e.down) Input::clear(); // keys let go while away must not stay held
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
    case DeviceEvent::Kind::Count:
        break;
    }
}

void applyDeviceEvents(const std::vector<DeviceEvent>& events) {
    for (const DeviceEvent& e : events)
        applyDeviceEvent(e);
}

} // namespace engine
