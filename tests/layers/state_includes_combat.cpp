// Probe (tests/layers): game/state sits below game/combat, so this must not compile.
#include "game/combat/FighterController.h"
