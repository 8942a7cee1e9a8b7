#include "framework/ui/UIHost.h"

#include "framework/core/Persistence.h"
#include "framework/ui/UILabel.h"
#include "platform/services/DeviceLanguage.h"


namespace Vornkit {
namespace {

UIHost makeDefaults() {
    UIHost host;
    host.loadTextResource = [](const std::string& name) { return SaveLoadData::LoadTextFileFromRes("locale/" + name); };
    host.isDeviceLanguageRussian = [] { return engine::deviceLanguage() == "ru"; };
    host.findTextLabel = findUILabel;
    return host;
}

UIHost& hostStorage() {
    static UIHost host = makeDefaults();
    return host;
}

} // namespace

UIHost& uiHost() { return hostStorage(); }
void resetUIHost() { hostStorage() = makeDefaults(); }

} // namespace Vornkit
