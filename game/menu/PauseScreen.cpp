/*
 * Holds engine time under one named pause and polls input to release it. The class keeps no flag
 * of its own: inBackground asks the engine's clock, so the pause, the input check and the panel
 * follow one state.
 */
#include "game/menu/PauseScreen.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace {
// Any key, gamepad button or pointer pressed this frame.
bool anyPress() {
    using engine::Input;
    if (Input::getMouseButtonDown(0)) return true;
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
        if (Input::getKeyDown(static_cast<engine::Key>(k))) return true;
    for (int b = 0; b < static_cast<int>(engine::GamepadButton::Count); ++b)
        if (Input::getGamepadButtonDown(static_cast<engine::GamepadButton>(b))) return true;
    return false;
}
} // namespace

void PauseScreen::setBackground(bool inBackground) {
    // A repeated report of the same state neither pauses, resumes nor logs again.
    if (inBackground == PauseScreen::inBackground()) return;
    if (inBackground) {
        engine::Time::pause(kHolder);
        engine::log::info("Paused: the game is in the background");
    } else {
        engine::Time::resume(kHolder);
        engine::log::info("Resumed");
    }
}

bool PauseScreen::inBackground() {
    return engine::Time::pausedBy(kHolder);
}

void PauseScreen::GoOn() {
    setBackground(false);
}

void PauseScreen::update() {
    const bool paused = inBackground();
    if (paused && anyPress()) GoOn();
    // Asks again instead of using `paused`, since GoOn may just have resumed; the panel then hides
    // in the same frame.
    if (engine::GameObject* p = panel.get(); p && p->activeSelf() != inBackground())
        p->setActive(inBackground());
}
