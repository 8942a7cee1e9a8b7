// Tumblefist: a ragdoll fighting game. Starts the application with the game's scenes.
#include "game/scenes/GameScenes.h"
#include "platform/app/Application.h"

int main(int argc, char** argv) {
    engine::AppConfig config;
    config.title = "Tumblefist";
    config.registerScenes = scenes::registerGameScenes;
    config.firstScene = scenes::kBootScene;
    config.gameFlags.push_back({"--level-selector", "show the debug level selector in the menu"});
    config.gameFlags.push_back({"--level", "start at level N of the sequence (1 is the first)", true, true});
    config.gameFlags.push_back({"--versus", "play a versus match of N fighters (2 to 4) at once", true});
    config.gameFlags.push_back({"--bots", "with --versus: the last N fighters are bots", true});
    config.gameFlags.push_back(
        {"--bot-level", "with --versus: the bots' strength (easy, normal, hard)", true});
    config.gameFlags.push_back(
        {"--rounds", "with --versus: the rounds that win the match (1 to 9, 3 unless given)", true});
    config.gameFlags.push_back({"--teams", "with --versus 4: two against two"});
    return engine::runApplication(argc, argv, config);
}
