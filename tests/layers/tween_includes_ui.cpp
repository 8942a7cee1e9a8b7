// Probe (tests/layers): platform/tween sits above platform/ui and links it, so this compiles.
#include "platform/ui/RectTransform.h"
