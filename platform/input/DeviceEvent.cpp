#include "platform/input/DeviceEvent.h"

namespace engine {

bool feedInput(const DeviceEvent& e) {
    switch (e.kind) {
    case DeviceEvent::Kind::Key:
        Input::feedKey(static_cast<Key>(e.code), e.down);
        return true;
    case DeviceEvent::Kind::PointerMove:
        Input::feedPointerPosition({e.x, e.y});
        return true;
    case DeviceEvent::Kind::PointerButton:
        Input::feedPointerButton(e.code, e.down);
        return true;
    case DeviceEvent::Kind::Touch:
        Input::feedTouch(e.code, {e.x, e.y}, e.down);
        return true;
    case DeviceEvent::Kind::PadButton:
        Input::feedGamepadButton(e.padButtonCode(), e.down, e.padNumber());
        return true;
    case DeviceEvent::Kind::PadStick:
        Input::feedGamepadStick({e.x, e.y});
        return true;
    case DeviceEvent::Kind::PadStickOf:
        Input::feedGamepadStick({e.x, e.y}, e.padNumber());
        return true;
    case DeviceEvent::Kind::Focus:
    case DeviceEvent::Kind::Resize:
    case DeviceEvent::Kind::Count:
        break;
    }
    return false;
}

} // namespace engine
