#pragma once
// Hands device events to the engine: keys, pointer and gamepad to engine::Input, the drawable's
// size to engine::Screen, focus changes to every component (a lost focus lets go of every key
// and pauses, as on a phone sent to the background).
#include "platform/input/DeviceEvent.h"

#include <vector>

namespace engine {

void applyDeviceEvent(const DeviceEvent& event);
void applyDeviceEvents(const std::vector<DeviceEvent>& events);

} // namespace engine
