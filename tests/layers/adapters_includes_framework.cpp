// Probe (tests/layers): adapters/ sits beside framework/, not on it, so this must not compile.
#include "framework/core/Utils.h"
