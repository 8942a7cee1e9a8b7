#pragma once
// Spawns the short message popups and recycles them: at most three exist; a fourth message
// reuses the oldest, drawn on top.
#include "framework/ui/UIAddressables.h"
#include "platform/scene/Component.h"

#include <deque>
#include <functional>
#include <string>

namespace Vornkit {

class Panel;
class UIPopupMessage;

class UIPopUps : public engine::Component {
  public:
    AssetReference InfoPanelRef{"UIPopupMessage"};
    std::deque<engine::Ref<UIPopupMessage>> InfoPanels;
    static constexpr std::size_t kMaxPopups = 3;

    void ShowInfoPanel(const std::string& SidText);
    // Instantiates a panel asset under this object and hands over its panel (not called on failure).
    void Spawn(const AssetReference& Ref, std::function<void(Panel*)> Callback);
};

} // namespace Vornkit
