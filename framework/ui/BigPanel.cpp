/*
 * Runs the panel's opening and closing as 0.4-second fades of its canvas group, blocking raycasts
 * only once fully shown, and goes straight to the finish step when there is no group.
 */
#include "framework/ui/BigPanel.h"

#include "framework/ui/UIAnimations.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace Vornkit {

void BigPanel::awake() {
    if (engine::Button* b = CloseButton.get()) closeClick_ = b->onClick.subscribe([this] { Close(); });
}

void BigPanel::onDestroy() {
    // The click listener captures this, so it must not outlive the panel.
    if (engine::Button* b = CloseButton.get()) b->onClick.unsubscribe(closeClick_);
    if (CGroup) anim::kill(*CGroup);
}

void BigPanel::OnShowStart() {
    gameObject().setActive(true);
    engine::CanvasGroup* g = CGroup.get();
    if (!g) { // nothing to fade: shown at once
        OnShowFinish();
        return;
    }
    g->blocksRaycasts = false;
    g->alpha = 0.f;
    // The callback holds a Ref and tests it, as the panel may be gone when the fade ends.
    anim::fadeGroup(*g, 1.f, 0.4f, TweenOptions().done([ref = engine::Ref<BigPanel>(this)] {
        if (ref) ref->OnShowFinish();
    }));
}

void BigPanel::OnShowFinish() {
    if (CGroup) CGroup->blocksRaycasts = true;
    Panel::OnShowFinish();
}

void BigPanel::OnCloseStart() {
    if (engine::CanvasGroup* g = CGroup.get()) {
        g->blocksRaycasts = false;
        anim::fadeGroup(*g, 0.f, 0.4f, TweenOptions().done([ref = engine::Ref<BigPanel>(this)] {
            if (ref) ref->OnCloseFinish();
        }));
        Panel::OnCloseStart();
    } else {
        // Without a fade, the start step still precedes the finish step.
        Panel::OnCloseStart();
        OnCloseFinish();
    }
}

} // namespace Vornkit
