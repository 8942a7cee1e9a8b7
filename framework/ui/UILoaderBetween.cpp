#include "framework/ui/UILoaderBetween.h"

#include "framework/ui/UIAnimations.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Vornkit {

void UILoaderBetween::awake() {
    transform().setAsLastSibling();
}

void UILoaderBetween::SetTimeToShowHide() {
    if (timeToShowHide == -1.f) timeToShowHide = 0.5f;
}

void UILoaderBetween::EnableFakeText() {
    if (UIWaitForPlayersText) UIWaitForPlayersText->setActive(true);
}

void UILoaderBetween::BeginRequest(bool bHint) {
    if (NormalObject) NormalObject->setActive(!bHint);
    if (HintObject) HintObject->setActive(bHint);
    gameObject().setActive(true);
}

void UILoaderBetween::Show(std::function<void()> FinishCallback, bool bHint) {
    BeginRequest(bHint);
    startCoroutine(FadeIn(std::move(FinishCallback)));
}

void UILoaderBetween::Hide(std::function<void()> FinishCallback, bool bHint) {
    BeginRequest(bHint);
    startCoroutine(FadeOut(std::move(FinishCallback)));
}

void UILoaderBetween::ShowHideOverlay(std::function<void()> ActionBetween, bool bHint) {
    BeginRequest(bHint);
    startCoroutine(Overlay(std::move(ActionBetween)));
}

engine::Task<> UILoaderBetween::FadeIn(std::function<void()> done) {
    SetTimeToShowHide();
    for (const auto& ref : LoaderBcgrImages) {
        engine::Image* image = ref.get();
        if (!image || !image->gameObject().activeSelf()) continue;
        image->color.a = 0.f;
        transform().setAsLastSibling();
        fades.push_back(anim::fadeImage(*image, 1.f, timeToShowHide));
    }
    if (CanvasGroup) fades.push_back(anim::fadeGroup(*CanvasGroup, 1.f, timeToShowHide));
    co_await engine::waitSeconds(timeToShowHide);
    FinishFades();
    if (done) done();
}

engine::Task<> UILoaderBetween::FadeOut(std::function<void()> done) {
    SetTimeToShowHide();
    for (const auto& ref : LoaderBcgrImages) {
        engine::Image* image = ref.get();
        if (!image) continue;
        image->color.a = 1.f;
        fades.push_back(anim::fadeImage(*image, 0.f, timeToShowHide));
    }
    if (CanvasGroup) fades.push_back(anim::fadeGroup(*CanvasGroup, 0.f, timeToShowHide));
    co_await engine::waitSeconds(timeToShowHide);
    FinishFades();
    // The routine stops with the object, so the callback is kept before deactivating.
    std::function<void()> callback = std::move(done);
    gameObject().setActive(false);
    if (callback) callback();
}

void UILoaderBetween::FinishFades() {
    // The wait and the fades end on the same frame; the waiting routine may resume before the
    // fades take their last step, so they are brought to their end values here.
    for (TweenHandle& t : fades)
        if (t.isActive()) t.complete();
    fades.clear();
}

engine::Task<> UILoaderBetween::Overlay(std::function<void()> between) {
    // Named tasks: GCC 12 destroys temporaries of a co_await expression twice.
    engine::Task<> fadeIn = FadeIn(nullptr);
    co_await fadeIn;
    if (between) between();
    engine::Task<> fadeOut = FadeOut(nullptr);
    co_await fadeOut;
}

} // namespace Vornkit
