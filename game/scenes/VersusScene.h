#pragma once
// The versus scene: one round of a local match on a level's arena, two to four fighters on the
// seats of VersusSession (players on their devices, bots in the others). The scene is built again
// for every round. `--versus N [--bots B] [--bot-level easy|normal|hard] [--teams]` starts a match
// straight after the boot scene: N fighters, the last B of them bots, the others on the keyboard's
// halves and then the gamepads; headless, the run ends with the match.
#include "game/versus/VersusSession.h"

#include <string>

namespace scenes {

inline constexpr const char* kVersusScene = "versus";
inline constexpr int kVersusBuildIndex = 3;

void registerVersusScene();
void buildVersusScene();
// The match the command line asks for; false with `error` set when it asks for none or a wrong one.
bool versusFromCommandLine(VersusSetup& setup, std::string& error);

} // namespace scenes
