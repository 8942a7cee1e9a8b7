#pragma once
// Shared helpers for the UI framework tests: string tables served from memory and a plain text
// label the localisation layer can read and write.
#include "framework/ui/UIHost.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <map>
#include <string>

namespace uitest {

struct FakeLabel : engine::Component {
    std::string text;
};

// Serves "Locale_<lang>" from the map and finds FakeLabel components as text labels.
inline void serveTables(std::map<std::string, std::string> tables) {
    Vornkit::uiHost().loadTextResource = [tables = std::move(tables)](const std::string& name) -> std::optional<std::string> {
        auto it = tables.find(name);
        if (it == tables.end()) return std::nullopt;
        return it->second;
    };
    Vornkit::uiHost().findTextLabel = [](engine::GameObject& go) {
        Vornkit::TextLabelAccess access;
        if (auto* label = go.getComponent<FakeLabel>()) {
            engine::Ref<FakeLabel> ref = label;
            access.get = [ref] { return ref ? ref->text : std::string(); };
            access.set = [ref](const std::string& t) {
                if (ref) ref->text = t;
            };
        }
        return access;
    };
}

} // namespace uitest
