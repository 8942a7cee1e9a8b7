#pragma once
// The menu's skin switch: raised with a skin index whenever the menu shows another skin. The
// event lives for the whole process; the skin changers of each game scene subscribe to it.
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

struct SkinEvents {
    static inline engine::EngineEvent<int> OnSwitchSkin;
};
