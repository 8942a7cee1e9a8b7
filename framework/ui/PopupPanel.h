#pragma once
// A small dialog that punches in over a dimming background and shrinks away when closed. Its
// animations run on real time, so it works while the game is paused.
#include "framework/ui/Panel.h"
#include "platform/scene/Coroutine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Image;
class Button;
} // namespace engine

namespace Vornkit {

class PopupPanel : public Panel {
  public:
    // Blocks input only while the dialog is fully shown.
    engine::Ref<engine::CanvasGroup> InnerCGroup;
    // The dialog body that punches in and shrinks out.
    engine::Ref<engine::RectTransform> ScalableRect;
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Button> CloseButton;
    bool DeleteOnClose = true;
    float BackgroundAlpha = 0.82f;

    bool IsDeleteOnClose() const override { return DeleteOnClose; }

    void awake() override;
    void onDestroy() override;

  protected:
    void OnShowStart() override;
    void OnShowFinish() override;
    void OnCloseStart() override;
    void OnCloseFinish() override;

  private:
    engine::Task<> FinishShowAfter(float seconds);
    void StopAnimations();
    engine::EventHandle closeClick_ = 0;
};

} // namespace Vornkit
