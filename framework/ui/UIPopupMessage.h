#pragma once
// A short message that slides in with a localised text and hides itself after 1.2 s of real
// time (so it also works while the game is paused).
#include "framework/ui/Panel.h"
#include "platform/scene/Coroutine.h"

#include <string>

namespace engine {
class Text;
}

namespace Vornkit {

class UIShowHideElement;

class UIPopupMessage : public Panel {
  public:
    engine::Ref<engine::Text> Description;
    engine::Ref<UIShowHideElement> SHE;
    engine::Coroutine HideDelayCoroutineHandle;
    // Seconds a message stays.
    static constexpr float kShowSeconds = 1.2f;

    using Panel::Show;
    void Show(const std::string& sid);
    void Hide();
    // The text shown last (the translation of the last sid).
    std::string ShownText() const;

  private:
    engine::Task<> HideAfter(float d);
    void StopHideRoutine();
};

} // namespace Vornkit
