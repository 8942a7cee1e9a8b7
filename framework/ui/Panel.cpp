/*
 * Guards a panel's show and close cycle with two animation flags, and reports the start and end of
 * a close through callbacks. Subclasses must reach OnShowFinish and OnCloseFinish, or the flags
 * stay set and later Show and Close calls are ignored.
 */
#include "framework/ui/Panel.h"

namespace Vornkit {

void Panel::InitCloseCallbacksInUIManager(PanelCloseStart start, PanelCloseFinish finish) {
    PanelCloseStartCallback = std::move(start);
    PanelCloseFinishCallback = std::move(finish);
}

void Panel::Show() {
    if (IsShowingAnim || IsClosingAnim) return;
    // Set before the hook, so that a subclass without an animation can call OnShowFinish straight
    // from OnShowStart.
    IsShowingAnim = true;
    IsPanelShown = true;
    OnShowStart();
}

void Panel::Close() {
    if (IsShowingAnim || IsClosingAnim) return;
    IsClosingAnim = true;
    OnCloseStart();
}

void Panel::OnShowFinish() {
    IsShowingAnim = false;
}

void Panel::OnCloseStart() {
    if (PanelCloseStartCallback) PanelCloseStartCallback(this);
}

void Panel::OnCloseFinish() {
    IsClosingAnim = false;
    IsPanelShown = false;
    if (PanelCloseFinishCallback) PanelCloseFinishCallback(this, IsDeleteOnClose());
}

} // namespace Vornkit
