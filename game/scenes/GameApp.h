#pragma once
// The application as the game's binary starts it: its title, its scenes, its first scene and the
// game's own command-line flags. `./play`, the browser page and the tests that run whole games
// all start from this one configuration.
#include "platform/app/Application.h"

namespace scenes {

const engine::AppConfig& gameAppConfig();

} // namespace scenes
