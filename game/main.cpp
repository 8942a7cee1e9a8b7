// Tumblefist: a ragdoll fighting game. Starts the application with the game's scenes.
#include "game/scenes/GameScenes.h"
#include "platform/app/Application.h"

int main(int argc, char** argv) {
    engine::AppConfig config;
    config.title = "Tumblefist";
    config.registerScenes = scenes::registerGameScenes;
    config.firstScene = scenes::kBootScene;
    config.gameFlags.push_back({"--level-selector", "show the debug level selector in the menu"});
    config.gameFlags.push_back({"--level", "start at level N of the sequence (1 is the first)", true});
    return engine::runApplication(argc, argv, config);
}
