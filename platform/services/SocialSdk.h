#pragma once
// Stand-in for the social-network SDK the mobile build reports app activation to. On desktop it
// initialises at once, logs what it is told, and reports the game hidden or shown when the
// application tells it the window was minimised or restored.
#include <functional>

namespace engine {

class SocialSdk {
  public:
    static bool isInitialized();
    // Initialises the SDK: `onInitComplete` runs when it is ready; `onHideGame(shown)` runs
    // whenever the SDK hides the game (false) or shows it again (true).
    static void init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame);
    // Reports that the application was activated (opened or brought back).
    static void activateApp();
    // The application reports the window hidden or shown; the hide callback hears it.
    static void notifyGameShown(bool shown);
    // Back to uninitialised (tests).
    static void reset();
};

} // namespace engine
