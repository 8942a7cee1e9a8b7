#include "framework/ui/UIHost.h"

#include "framework/core/Audio.h"
#include "framework/ui/UILabel.h"
#include "platform/assets/Resources.h"
#include "platform/services/DeviceLanguage.h"

#include <fstream>
#include <sstream>

namespace Vornkit {
namespace {

// String tables live in content/locale as "<name>.json".
std::optional<std::string> readLocaleTable(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
        return std::nullopt;
    std::ifstream in(engine::Resources::contentRoot() / "locale" / (name + ".json"), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

UIHost makeDefaults() {
    UIHost host;
    host.loadTextResource = readLocaleTable;
    host.isDeviceLanguageRussian = [] { return engine::deviceLanguage() == "ru"; };
    host.findTextLabel = findUILabel;
    host.playSound = [](const std::string& name, bool uiEffect) {
        if (Audio* audio = Audio::Get())
            audio->PlaySound(name, -1, uiEffect ? ESFXType::UI : ESFXType::INGAME);
    };
    return host;
}

UIHost& hostStorage() {
    static UIHost host = makeDefaults();
    return host;
}

} // namespace

UIHost& uiHost() {
    return hostStorage();
}
void resetUIHost() {
    hostStorage() = makeDefaults();
}

} // namespace Vornkit
