#pragma once
// The rate-us dialog: a popup with yes and no buttons (and the popup's close button) whose
// clicks go to the callbacks attached by the rate-us controller.
#include "framework/ui/PopupPanel.h"
#include "platform/core/Event.h"

#include <functional>

namespace Vornkit {

class UIRateUs : public PopupPanel {
  public:
    using Callback = std::function<void()>;
    engine::Ref<engine::Button> YesButton, NoButton;
    Callback CurrentYesCallback, CurrentNoCallback, CurrentCloseCallback;

    // Attaches (bOn) or removes the three callbacks.
    void ToggleListeners(bool bOn, Callback YesCallback, Callback NoCallback, Callback CloseCallback);
    // ToggleListeners, then Show or Close.
    void Toggle(bool bShow, Callback YesCallback, Callback NoCallback, Callback CloseCallback);

    void onDestroy() override;

  private:
    void Attach(engine::Button* button, engine::EventHandle& handle, const Callback& cb);
    void Detach(engine::Button* button, engine::EventHandle& handle);
    engine::EventHandle yes_ = 0, no_ = 0, close_ = 0;
};

} // namespace Vornkit
