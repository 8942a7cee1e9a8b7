#pragma once
// The panel contract and its base: a panel is hidden, showing (IsShowingAnim), shown, or closing
// (IsClosingAnim); Show and Close are ignored while an animation runs. Subclasses animate in
// OnShowStart / OnCloseStart and call OnShowFinish / OnCloseFinish when their animations end.
#include "platform/scene/Component.h"

#include <functional>

namespace Vornkit {

class IPanel;
using PanelCloseStart = std::function<void(IPanel*)>;
using PanelCloseFinish = std::function<void(IPanel*, bool bDelete)>;

class IPanel {
  public:
    virtual ~IPanel() = default;
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual engine::GameObject* GetPanelObject() = 0;
    virtual bool IsShowing() const = 0;
    virtual bool IsClosing() const = 0;
    virtual bool IsCanCloseByBack() const = 0;
    virtual void InitCloseCallbacksInUIManager(PanelCloseStart CloseStartCallback,
                                               PanelCloseFinish CloseFinishCallback) = 0;
};

class Panel : public engine::Component, public IPanel {
  public:
    PanelCloseStart PanelCloseStartCallback;
    PanelCloseFinish PanelCloseFinishCallback;
    bool IsShowingAnim = false;
    bool IsClosingAnim = false;
    bool IsPanelShown = false;
    // Whether a back action may close the panel (set in the content).
    bool bCanCloseByBack = false;

    engine::GameObject* GetPanelObject() override { return &gameObject(); }
    bool IsShowing() const override { return IsShowingAnim; }
    bool IsClosing() const override { return IsClosingAnim; }
    bool IsCanCloseByBack() const override { return bCanCloseByBack; }
    void InitCloseCallbacksInUIManager(PanelCloseStart start, PanelCloseFinish finish) override;
    virtual bool IsDeleteOnClose() const { return false; }
    void Show() override;
    void Close() override;

  protected:
    virtual void OnShowStart() {}
    virtual void OnShowFinish();
    virtual void OnCloseStart();
    virtual void OnCloseFinish();
};

} // namespace Vornkit
