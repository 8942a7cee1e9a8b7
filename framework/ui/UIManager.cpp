/*
 * Tracks open panels as a stack with the newest at the back. ShowPanel adds an entry and installs
 * the callbacks through which a closing panel reports back, and OnPanelCloseFinish removes the
 * entry. An entry pairs the panel pointer with a reference to its object; the reference is tested
 * before the pointer is followed, since a raw pointer cannot show that its panel was destroyed.
 */
#include "framework/ui/UIManager.h"

#include "framework/ui/UISafeArea.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace Vornkit {

void UIManager::awake() {
    // Replaces the singleton start: a scene's manager only listens for scene loads.
    sceneHandle_ = engine::World::current().sceneLoaded().subscribe(
        [this](const engine::SceneInfo&) { OnSceneLoaded(); });
    Panels.clear();
}

void UIManager::onDestroy() {
    // The subscribed lambda captures this, so it must not outlast the manager.
    engine::World::current().sceneLoaded().unsubscribe(sceneHandle_);
}

engine::GameObject* UIManager::MainCanvasObject() {
    // Looked up again only when the cached canvas is missing or destroyed, for example after a
    // scene change.
    if (!MCanvas) MCanvas = engine::GameObject::findWithTag("MainCanvas");
    return MCanvas.get();
}

engine::Canvas* UIManager::MainCanvas() {
    engine::GameObject* go = MainCanvasObject();
    return go ? go->getComponent<engine::Canvas>() : nullptr;
}

std::vector<IPanel*> UIManager::OpenPanels() const {
    std::vector<IPanel*> out;
    for (const Entry& e : Panels)
        if (e.object) out.push_back(e.panel);
    return out;
}

void UIManager::ShowPanel(IPanel* P) {
    if (!P) return;
    // Entry and callbacks are in place before Show, so a panel that closes during Show is still
    // found and removed.
    Panels.push_back({P, P->GetPanelObject()});
    P->InitCloseCallbacksInUIManager([this](IPanel* p) { OnPanelCloseStart(p); },
                                     [this](IPanel* p, bool del) { OnPanelCloseFinish(p, del); });
    P->Show();
    PanelStartShowEvent(P);
}

void UIManager::CloseTopPanel(bool) {
    // Drops entries whose objects were destroyed without a close report, so that Close reaches a
    // living panel.
    while (!Panels.empty() && !Panels.back().object)
        Panels.pop_back();
    if (!Panels.empty()) Panels.back().panel->Close();
}

void UIManager::CloseAll() {
    // Walks a copy, because a panel that finishes closing at once erases its entry from Panels.
    for (IPanel* p : OpenPanels())
        p->Close();
}

void UIManager::OnSceneLoaded() {
    if (!Panels.empty()) CloseAll();
    Panels.clear();
    // An existing container is kept; otherwise the tagged popup layer is preferred, then the main
    // canvas, then any safe area.
    if (!PopupsContainer) {
        if (engine::GameObject* tagged = engine::GameObject::findWithTag("PopupsContainer"))
            PopupsContainer = &tagged->transform();
        else if (engine::GameObject* canvas = MainCanvasObject())
            PopupsContainer = &canvas->transform();
        else if (UISafeArea* area = engine::findObjectOfType<UISafeArea>())
            PopupsContainer = &area->transform();
    }
}

void UIManager::OnPanelCloseStart(IPanel* P) {
    PanelStartCloseEvent(P);
}

void UIManager::OnPanelCloseFinish(IPanel* P, bool bDelete) {
    engine::GameObject* object = nullptr;
    for (auto it = Panels.begin(); it != Panels.end(); ++it)
        if (it->panel == P) {
            object = it->object.get();
            Panels.erase(it);
            break;
        }
    if (!object) object = P->GetPanelObject(); // the panel itself is telling us, so it still exists
    if (bDelete && object) engine::destroy(object);
    PanelFinishCloseEvent(P);
}

} // namespace Vornkit
