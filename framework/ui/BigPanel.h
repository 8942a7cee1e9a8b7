#pragma once
// A full-screen panel that fades in and out (scaled time). Closed, it stays active but
// transparent and lets the pointer through, unless the panel manager deletes it.
#include "framework/ui/Panel.h"

namespace engine {
class CanvasGroup;
class Button;
} // namespace engine

namespace Vornkit {

class BigPanel : public Panel {
  public:
    engine::Ref<engine::CanvasGroup> CGroup; // required
    engine::Ref<engine::Button> CloseButton;
    bool DeleteOnClose = false;

    bool IsDeleteOnClose() const override { return DeleteOnClose; }
    void awake() override;
    void onDestroy() override;

  protected:
    void OnShowStart() override;
    void OnShowFinish() override;
    void OnCloseStart() override;

  private:
    engine::EventHandle closeClick_ = 0;
};

} // namespace Vornkit
