/*
 * Shows a localised message and keeps at most one countdown to hide it again; Show() and Hide()
 * both cancel a pending countdown first.
 */
#include "framework/ui/UIPopupMessage.h"

#include "framework/ui/Locale.h"
#include "framework/ui/UIShowHideElement.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"

namespace Vornkit {

void UIPopupMessage::StopHideRoutine() {
    HideDelayCoroutineHandle.stop();
    HideDelayCoroutineHandle = {};
}

void UIPopupMessage::Show(const std::string& sid) {
    // Without this, a popup reused after 1.0 s would be hidden by the old countdown 0.2 s later.
    StopHideRoutine();
    if (Description) Description->setText(Locale::GetText(sid));
    if (SHE) SHE->Show(true);
    HideDelayCoroutineHandle = startCoroutine(HideAfter(kShowSeconds));
}

engine::Task<> UIPopupMessage::HideAfter(float d) {
    // A d of 0 or less hides at once, without waiting a frame.
    if (d > 0.f) {
        do {
            d -= engine::Time::unscaledDeltaTime();
            co_await engine::nextFrame();
        } while (d > 0.f);
    }
    Hide();
}

void UIPopupMessage::Hide() {
    StopHideRoutine();
    if (SHE) SHE->Hide(false);
}

std::string UIPopupMessage::ShownText() const {
    return Description ? Description->text : std::string();
}

} // namespace Vornkit
