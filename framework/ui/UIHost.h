#pragma once
// What the UI layer needs from services that live outside it: packaged text resources, the
// device language and access to text labels. Each hook has a working default; the application
// or a test replaces a hook to route it elsewhere, and resetUIHost() restores the defaults.
#include <functional>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace Vornkit {

// Read and write access to the text label on an object.
struct TextLabelAccess {
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
    explicit operator bool() const { return get && set; }
};

struct UIHost {
    // Text of the packaged resource `name`; default: content/locale/<name>.json.
    std::function<std::optional<std::string>(const std::string& name)> loadTextResource;
    // The device language is Russian; default: the system locale.
    std::function<bool()> isDeviceLanguageRussian;
    // The text label on an object; empty access when it has none.
    std::function<TextLabelAccess(engine::GameObject& object)> findTextLabel;
    // Plays a named sound through the audio manager (uiEffect: an interface effect, else an
    // in-game one); does nothing when no audio manager exists. Default: the framework's Audio.
    std::function<void(const std::string& name, bool uiEffect)> playSound;
};

UIHost& uiHost();
void resetUIHost();

} // namespace Vornkit
