// Tumblefist: a ragdoll fighting game. Starts the application with the game's scenes.
#include "game/scenes/GameScenes.h"
#include "platform/app/Application.h"

int main(int argc, char** argv) {
    engine::AppConfig config;
    config.title = "Tumblefist";
    config.registerScenes = scenes::registerGameScenes;
    config.firstScene = scenes::kBootScene;
    return engine::runApplication(argc, argv, config);
}
