#pragma once
// The versus lobby scene: the four seats to join, the bots and skins to pick, the teams switch
// and FIGHT, laid out on anchors so that it fits portrait and landscape screens alike.

namespace scenes {

inline constexpr const char* kVersusLobbyScene = "versusLobby";
inline constexpr int kVersusLobbyBuildIndex = 4;

void registerVersusLobbyScene();
void buildVersusLobbyScene();

} // namespace scenes
