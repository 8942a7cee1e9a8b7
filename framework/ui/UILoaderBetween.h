#pragma once
// The full-screen cover for transitions: fades its background images (and optionally a UI group)
// in, lets the caller work behind it, and fades out again. Plain and hint appearances, and an
// optional "waiting for other players" line. Waits run on scaled time.
#include "framework/ui/UIAnimations.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

#include <functional>
#include <vector>

namespace engine {
class Image;
class CanvasGroup;
} // namespace engine

namespace Vornkit {

class UILoaderBetween : public engine::Component {
  public:
    // Seconds of each fade; -1 means "not set" and becomes 0.5 on the first show or hide.
    float timeToShowHide = -1.f;
    std::vector<engine::Ref<engine::Image>> LoaderBcgrImages;
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::GameObject> UIWaitForPlayersText;
    engine::Ref<engine::GameObject> NormalObject;
    engine::Ref<engine::GameObject> HintObject;

    void Show(std::function<void()> FinishCallback, bool bHint);
    void Hide(std::function<void()> FinishCallback, bool bHint);
    void ShowHideOverlay(std::function<void()> ActionBetween, bool bHint);
    void EnableFakeText();
    void SetTimeToShowHide();

    void awake() override;

  private:
    void BeginRequest(bool bHint);
    engine::Task<> FadeIn(std::function<void()> done);
    engine::Task<> FadeOut(std::function<void()> done);
    engine::Task<> Overlay(std::function<void()> between);
    void FinishFades();
    std::vector<TweenHandle> fades;
};

} // namespace Vornkit
