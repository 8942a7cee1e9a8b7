#pragma once
// The button that keyboard and gamepad act on: the one with the visible focus frame.
#include "platform/scene/Ref.h"

namespace engine {

class Button;

class UiFocus {
  public:
    // The focused button, or nullptr.
    static Button* focused() { return focused_.get(); }
    static void set(Button* button) { focused_ = button; }

  private:
    static inline Ref<Button> focused_;
};

} // namespace engine
