#pragma once
// The framework's sound manager for the whole run, and each scene's table of framework sounds
// (button clicks, coins landing).

namespace scenes {

// Makes the persistent sound manager with its effect, interface and music sources, once.
void ensureFrameworkAudio();
// Adds the scene's sound table ("S_Click", "S_CoinLand") to the scene being built.
void addSceneAudio();

} // namespace scenes
