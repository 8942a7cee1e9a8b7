#include "framework/ui/UIHost.h"

#include "framework/core/Persistence.h"
#include "framework/ui/UILabel.h"

#include <cstdlib>

namespace Vornkit {
namespace {

UIHost makeDefaults() {
    UIHost host;
    host.loadTextResource = [](const std::string& name) { return SaveLoadData::LoadTextFileFromRes("locale/" + name); };
    host.isDeviceLanguageRussian = localeVariablesNameRussian;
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

bool localeVariablesNameRussian() {
    // The first variable that is set decides, as for the C library's own lookup.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        return std::string(value).rfind("ru", 0) == 0;
    }
    return false;
}

} // namespace Vornkit
