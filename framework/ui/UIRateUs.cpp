/*
 * Wires three buttons to callbacks while the dialog is up and unwires them when it closes or is
 * destroyed. Each button has its own subscription handle, and 0 means nothing is subscribed.
 */
#include "framework/ui/UIRateUs.h"

#include "platform/ui/Button.h"

namespace Vornkit {

void UIRateUs::Attach(engine::Button* button, engine::EventHandle& handle, const Callback& cb) {
    if (!button || !cb) return;
    Detach(button, handle); // one listener per button at a time
    handle = button->onClick.subscribe(cb);
}

// May be called repeatedly: the handle is zeroed even when the button is gone, so a later call
// does not unsubscribe it twice.
void UIRateUs::Detach(engine::Button* button, engine::EventHandle& handle) {
    if (button && handle) button->onClick.unsubscribe(handle);
    handle = 0;
}

void UIRateUs::ToggleListeners(bool bOn, Callback YesCallback, Callback NoCallback, Callback CloseCallback) {
    if (bOn) {
        // The callbacks move into members first, because Attach takes them by reference from
        // there.
        CurrentYesCallback = std::move(YesCallback);
        CurrentNoCallback = std::move(NoCallback);
        CurrentCloseCallback = std::move(CloseCallback);
        Attach(YesButton.get(), yes_, CurrentYesCallback);
        Attach(NoButton.get(), no_, CurrentNoCallback);
        Attach(CloseButton.get(), close_, CurrentCloseCallback);
    } else {
        Detach(YesButton.get(), yes_);
        Detach(NoButton.get(), no_);
        Detach(CloseButton.get(), close_);
    }
}

void UIRateUs::Toggle(bool bShow, Callback YesCallback, Callback NoCallback, Callback CloseCallback) {
    ToggleListeners(bShow, std::move(YesCallback), std::move(NoCallback), std::move(CloseCallback));
    if (bShow)
        Show();
    else
        Close();
}

void UIRateUs::onDestroy() {
    // Listeners go before the base teardown, while this class's handles are still in use.
    ToggleListeners(false, nullptr, nullptr, nullptr);
    PopupPanel::onDestroy();
}

} // namespace Vornkit
