#include "framework/ui/UILabel.h"

namespace Vornkit {

TextLabelAccess findUILabel(engine::GameObject&) { return {}; }

} // namespace Vornkit
