#pragma once
// The stack of open panels, oldest first, and the places popups go: the main canvas (the object
// tagged "MainCanvas") and the popup container. The list is emptied at every scene load (open
// panels are asked to close first). A UIManager placed in a scene is not the singleton: only
// one created on demand through I() is.
#include "framework/core/AManager.h"
#include "framework/ui/Panel.h"
#include "platform/core/Event.h"

#include <vector>

namespace engine {
class Canvas;
}

namespace Vornkit {

class UIManager : public AManager<UIManager> {
  public:
    struct Entry {
        IPanel* panel;
        engine::Ref<engine::GameObject> object; // the panel counts as gone once its object is
    };
    std::vector<Entry> Panels;
    engine::Ref<engine::Transform> PopupsContainer;
    engine::Event<IPanel*> PanelStartShowEvent, PanelStartCloseEvent, PanelFinishCloseEvent;

    // The object tagged "MainCanvas" (cached); nullptr when there is none.
    engine::GameObject* MainCanvasObject();
    // The canvas on that object; nullptr when there is none.
    engine::Canvas* MainCanvas();
    // Registers and shows a panel.
    void ShowPanel(IPanel* P);
    // Closes the newest panel (the argument is kept for callers; back handling is theirs).
    void CloseTopPanel(bool IsByBackButton);
    void CloseAll();
    // The open panels that still exist, oldest first.
    std::vector<IPanel*> OpenPanels() const;

    void awake() override;
    void onDestroy() override;

  protected:
    bool DontDOnLoad() const override { return true; }

  private:
    void OnSceneLoaded();
    void OnPanelCloseStart(IPanel* P);
    void OnPanelCloseFinish(IPanel* P, bool bDelete);
    engine::Ref<engine::GameObject> MCanvas;
    engine::EventHandle sceneHandle_ = 0;
};

} // namespace Vornkit
