#pragma once
// Finds the text label on an object for the localisation layer.
#include "framework/ui/UIHost.h"

namespace Vornkit {

// Access to the object's text label; empty when it has none.
TextLabelAccess findUILabel(engine::GameObject& object);

} // namespace Vornkit
