/*
 * Animates a dialog through the show and close cycle of Panel. Showing fades the background in and
 * punches the body, and the end of the punch calls OnShowFinish; closing fades and shrinks them,
 * and the end of the fade calls OnCloseFinish. The object is then released or just deactivated,
 * depending on DeleteOnClose.
 */
#include "framework/ui/PopupPanel.h"

#include "framework/ui/UIAddressables.h"
#include "framework/ui/UIAnimations.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Vornkit {

void PopupPanel::awake() {
    if (engine::Button* b = CloseButton.get()) closeClick_ = b->onClick.subscribe([this] { Close(); });
}

void PopupPanel::onDestroy() {
    StopAnimations();
    // StopAnimations covers the body alone, so the background fade has to be killed separately.
    if (Background) anim::kill(*Background);
    if (engine::Button* b = CloseButton.get()) b->onClick.unsubscribe(closeClick_);
}

void PopupPanel::StopAnimations() {
    if (engine::RectTransform* r = ScalableRect.get()) {
        anim::kill(r->transform());
    }
}

void PopupPanel::OnShowStart() {
    // A dialog kept after an earlier close was deactivated by OnCloseFinish.
    gameObject().setActive(true);
    if (InnerCGroup) InnerCGroup->blocksRaycasts = false;
    if (engine::Image* bg = Background.get()) {
        bg->color.a = 0.f;
        anim::fadeImage(*bg, BackgroundAlpha, 0.3f, TweenOptions().realtime(true));
    }
    if (engine::RectTransform* r = ScalableRect.get()) {
        // An earlier close shrank x and y to 0, so the body is put back to full size before the
        // punch.
        r->transform().setLocalScale(engine::Vec3(1.f));
        anim::punchScale(r->transform(), {0.2f, 0.2f, 0.f}, 0.5f, 3, 1.f,
                         TweenOptions().realtime(true).done([ref = engine::Ref<PopupPanel>(this)] {
                             if (ref) ref->OnShowFinish();
                         }));
    } else {
        // Without a body there is no punch to report its end; the same 0.5 seconds pass before
        // IsShowingAnim is cleared, and until then Close is ignored.
        startCoroutine(FinishShowAfter(0.5f));
    }
}

engine::Task<> PopupPanel::FinishShowAfter(float seconds) {
    co_await engine::waitSeconds(seconds);
    OnShowFinish();
}

void PopupPanel::OnShowFinish() {
    if (InnerCGroup) InnerCGroup->blocksRaycasts = true;
    Panel::OnShowFinish();
}

void PopupPanel::OnCloseStart() {
    if (InnerCGroup) InnerCGroup->blocksRaycasts = false;
    StopAnimations();
    // The fade takes 0.6 seconds and the shrink 0.4, so the body has vanished before OnCloseFinish
    // releases or hides the object.
    if (engine::Image* bg = Background.get())
        anim::fadeImage(*bg, 0.f, 0.6f,
                        TweenOptions().realtime(true).done([ref = engine::Ref<PopupPanel>(this)] {
                            if (ref) ref->OnCloseFinish();
                        }));
    if (engine::RectTransform* r = ScalableRect.get())
        anim::scaleTo(r->transform(), {0.f, 0.f, 1.f}, 0.4f,
                      TweenOptions().easing(Ease::InBack).realtime(true));
    Panel::OnCloseStart();
}

void PopupPanel::OnCloseFinish() {
    // The base runs first so that the finish callback gets the panel before its object is released
    // or deactivated.
    Panel::OnCloseFinish();
    if (DeleteOnClose)
        UIAddressables::ReleaseInstance(&gameObject());
    else
        gameObject().setActive(false);
}

} // namespace Vornkit
