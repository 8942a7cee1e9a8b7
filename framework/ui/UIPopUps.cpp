/*
 * Shows short messages by refilling the oldest popup once the limit is reached, and otherwise
 * loading a new one that is filled and queued when its load ends.
 */
#include "framework/ui/UIPopUps.h"

#include "framework/ui/UIPopupMessage.h"
#include "platform/scene/GameObject.h"

namespace Vornkit {

void UIPopUps::ShowInfoPanel(const std::string& SidText) {
    // Pruning first makes the size count living popups only, so front() below cannot be null.
    std::erase_if(InfoPanels, [](const engine::Ref<UIPopupMessage>& p) { return !p; }); // destroyed elsewhere
    if (InfoPanels.size() >= kMaxPopups) {
        engine::Ref<UIPopupMessage> oldest = InfoPanels.front();
        // Moving the front entry to the back keeps the deque in order of last use.
        InfoPanels.pop_front();
        oldest->Show(SidText);
        oldest->transform().setAsLastSibling();
        InfoPanels.push_back(oldest);
        return;
    }
    Spawn(InfoPanelRef, [self = engine::Ref<UIPopUps>(this), SidText](Panel* panel) {
        auto* message = dynamic_cast<UIPopupMessage*>(panel);
        // The load ends later, when this component may be gone; the cast gives null for a missing
        // or different panel.
        if (!message || !self) return;
        message->Show(SidText);
        self->InfoPanels.push_back(message);
    });
}

void UIPopUps::Spawn(const AssetReference& Ref, std::function<void(Panel*)> Callback) {
    UIAddressables::InstantiateAsync(Ref.Address, &transform(),
                                     [Callback = std::move(Callback)](engine::GameObject* made) {
                                         if (made && Callback) Callback(made->getComponent<Panel>());
                                     });
}

} // namespace Vornkit
