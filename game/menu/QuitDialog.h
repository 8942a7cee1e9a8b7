#pragma once
// The way out on desktop: Escape (or the gamepad's B) on the main menu asks whether to quit.
// QUIT ends the game as the window's close button does; STAY, or Escape again, goes back to the
// menu. Escape asks only while the menu itself is the screen on top and has no cancel of its own
// to press (the progress display's skip), so it never reaches past another screen, nor asks on
// the Escape that closed one.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class FocusScope;
class GameObject;
} // namespace engine

class QuitDialog : public engine::Component {
  public:
    // The question, hidden until asked.
    engine::Ref<engine::GameObject> window;
    // The menu's own screen.
    engine::Ref<engine::FocusScope> menuScreen;

    void Ask();
    void Quit();
    void Stay();
    bool asking() const;

    void update() override;
};
