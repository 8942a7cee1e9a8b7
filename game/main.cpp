// Tumblefist: a ragdoll fighting game. Starts the application as the game configures it.
#include "game/scenes/GameApp.h"

int main(int argc, char** argv) {
    return engine::runApplication(argc, argv, scenes::gameAppConfig());
}
