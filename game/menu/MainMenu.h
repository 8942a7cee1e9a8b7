#pragma once
// Builds the main menu on the game scene's UI canvas and wires it into the menu component: money
// (when the fight's HUD does not already show it), the two upgrade buttons with level, price and
// advertisement badge, the punch-boost offer, the skin preview with its arrows, the lock and the
// unlock progress, the skill panel, the start button and tap-to-start hint, the punch tutorial,
// the sound and vibration switches, the privacy link, the boss banner, the punch-energy bar and
// the debug level selector; and starts the social SDK. The whole menu screen becomes the level
// manager's start screen.
#include <functional>
#include <string>
#include <vector>

class MenuUI;
class LevelManager;
class Selector;
class QuitDialog;
class EnergyUI;
struct SkinPreview;
namespace engine {
class GameObject;
class Transform;
class Button;
} // namespace engine

struct MainMenuScreens {
    engine::GameObject* root = nullptr;       // the menu screen (hidden when play starts)
    engine::Button* play = nullptr;           // start button
    engine::Button* language = nullptr;       // switches between English and Russian
    engine::Button* powerUpgrade = nullptr;   // power upgrade
    engine::Button* defenceUpgrade = nullptr; // defence upgrade
    engine::Button* punchBoost = nullptr;     // punch-boost offer
    engine::Button* left = nullptr;
    engine::Button* right = nullptr;
    engine::Button* unlock = nullptr;      // rewarded unlock of a locked skin
    engine::Button* skip = nullptr;        // skip the progress display
    engine::Button* unlockSkill = nullptr; // rewarded skill unlock
    engine::Button* sound = nullptr;
    engine::Button* versus = nullptr; // opens the versus lobby
    engine::Button* vibration = nullptr;
    engine::Button* privacy = nullptr;
    Selector* selector = nullptr;
    EnergyUI* energy = nullptr;
    QuitDialog* quit = nullptr; // the question Escape asks on the menu (none in a web page)
};

struct MainMenuOptions {
    // Hint of each skin's skill, by skin id (empty: the skills' own hints).
    std::vector<std::string> skillHints;
    // Number of skins to show pictures for (0: every skin of the game).
    int skinCount = 0;
    // The debug level selector ("--level-selector").
    bool levelSelector = false;
    // Make the skin preview figure and its camera (off in tests without rendering).
    bool preview = true;
    // Fight controls hidden while the menu screen shows (the joystick and the screen buttons).
    std::vector<engine::GameObject*> fightControls;
    // Opens versus (the VERSUS button is left out without it).
    std::function<void()> openVersus;
    // Escape on the menu asks whether to quit (off where the game cannot end itself: a web page).
    bool quitDialog = true;
};

// Call while the scene's awake batch is open (before MenuUI wakes), after the fight UI exists.
MainMenuScreens buildMainMenu(MenuUI& menu, LevelManager& manager, engine::Transform& canvas,
                              const MainMenuOptions& options = {});
