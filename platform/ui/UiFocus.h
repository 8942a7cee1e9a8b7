#pragma once
// The button that keyboard and gamepad act on, and whether its focus frame is shown. The frame is
// for players on keys or a gamepad: it shows once they use them and hides on a tap or click, while
// the focus itself is kept either way (Enter still presses the focused button).
#include "platform/core/Engine.h"
#include "platform/scene/Ref.h"

namespace engine {

class Button;

class UiFocus {
  public:
    // The focused button, or nullptr.
    static Button* focused() { return focused_.value().get(); }
    static void set(Button* button) { focused_ = button; }
    static bool frameShown() { return frameShown_; }
    static void showFrame(bool shown) { frameShown_ = shown; }

  private:
    static inline PerEngine<Ref<Button>> focused_; // each engine has its own
    static inline PerEngine<bool> frameShown_{false};
};

} // namespace engine
