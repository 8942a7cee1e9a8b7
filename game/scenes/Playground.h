#pragma once
// The playground: an arena platform with two fighters, the on-screen controls and a frame-rate
// counter, to try walking and punching (`--scene playground`).

namespace scenes {

inline constexpr const char* kPlaygroundScene = "playground";
inline constexpr int kPlaygroundBuildIndex = 2;

void registerPlaygroundScene();
void buildPlayground();

} // namespace scenes
