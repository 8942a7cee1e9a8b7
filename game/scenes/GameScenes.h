#pragma once
// Registers the game's scenes with the world: "boot" (build index 0) and "SampleScene" (1).

namespace scenes {

void registerGameScenes();
void buildBootScene();
void buildSampleScene();

inline constexpr const char* kBootScene = "boot";
inline constexpr const char* kGameScene = "SampleScene";

} // namespace scenes
