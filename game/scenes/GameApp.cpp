/*
 * Hands out one shared configuration for the application: title, scene registration callback,
 * first scene and the list of game flags, each with its help text beside its name.
 */
#include "game/scenes/GameApp.h"

#include "game/scenes/GameScenes.h"

namespace scenes {

const engine::AppConfig& gameAppConfig() {
    // The lambda runs on the first call only; later calls return the same object, so the reference
    // stays valid for the rest of the run.
    static const engine::AppConfig config = [] {
        engine::AppConfig c;
        c.title = "Tumblefist";
        c.registerScenes = registerGameScenes;
        c.firstScene = kBootScene;
        c.gameFlags.push_back({"--level-selector", "show the debug level selector in the menu"});
        c.gameFlags.push_back({"--level", "start at level N of the sequence (1 is the first)", true, true});
        c.gameFlags.push_back({"--versus", "play a versus match of N fighters (2 to 4) at once", true});
        c.gameFlags.push_back({"--bots", "with --versus: the last N fighters are bots", true});
        c.gameFlags.push_back(
            {"--bot-level", "with --versus: the bots' strength (easy, normal, hard)", true});
        c.gameFlags.push_back(
            {"--rounds", "with --versus: the rounds that win the match (1 to 9, 3 unless given)", true});
        c.gameFlags.push_back({"--teams", "with --versus 4: two against two"});
        return c;
    }();
    return config;
}

} // namespace scenes
