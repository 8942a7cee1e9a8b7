/*
 * Turns one cluster's stick and buttons into a single input feed per update, with controls that
 * are not set counting as idle.
 */
#include "game/versus/VersusTouchCluster.h"

#include "platform/input/PlayerInput.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ScreenButton.h"

void VersusTouchCluster::update() {
    auto held = [](const engine::Ref<engine::ScreenButton>& b) { return b && b->isHeld(); };
    const engine::Vec2 move = stick ? stick->direction() : engine::Vec2(0.f);
    engine::PlayerInput::feed(seat, move, held(punch), held(run), held(skill));
}
