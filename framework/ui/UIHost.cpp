/*
 * Keeps one UIHost per engine, a set of functions through which the UI reaches text resources, the
 * device language, labels and sounds. uiHost() returns the stored object by reference, so a
 * function replaced there stays in use until resetUIHost() puts all the defaults back.
 */
#include "framework/ui/UIHost.h"

#include "framework/core/Audio.h"
#include "framework/ui/UILabel.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/services/DeviceLanguage.h"

namespace Vornkit {
namespace {

UIHost makeDefaults() {
    UIHost host;
    // String tables live in content/locale as "<name>.json".
    host.loadTextResource = [](const std::string& name) {
        return engine::Resources::loadText(name, "locale");
    };
    host.isDeviceLanguageRussian = [] { return engine::deviceLanguage() == "ru"; };
    host.findTextLabel = findUILabel;
    host.playSound = [](const std::string& name, bool uiEffect) {
        // Without an Audio instance the sound is skipped.
        if (Audio* audio = Audio::Get())
            audio->PlaySound(name, -1, uiEffect ? ESFXType::UI : ESFXType::INGAME);
    };
    return host;
}

struct HostSlot {
    UIHost host = makeDefaults();
};
UIHost& hostStorage() {
    return engine::Engine::current().get<HostSlot>().host;
}

} // namespace

UIHost& uiHost() {
    return hostStorage();
}
void resetUIHost() {
    hostStorage() = makeDefaults();
}

} // namespace Vornkit
