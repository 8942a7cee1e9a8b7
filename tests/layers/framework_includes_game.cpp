// Probe (tests/layers): framework/ sits below game/, so this must not compile.
#include "game/state/Economy.h"
