// Probe (tests/layers): platform/ui sits below platform/tween, so this must not compile.
#include "platform/tween/Tweens.h"
