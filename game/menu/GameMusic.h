#pragma once
// The game scene's music objects: "bgMusic" (the menu and fight loops, one picked at random)
// and "LevelSound" (the arena ambience restarted every 2 s).
class BackgroundMusic;
class PlayLevelMusic;

BackgroundMusic& createBackgroundMusic();
PlayLevelMusic& createLevelSound();
// Everything the game scene plays: the sound manager (SoundManager.h), the music and the level
// sound.
void createGameSound();
