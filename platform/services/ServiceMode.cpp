#include "platform/services/ServiceMode.h"

#include "platform/core/Engine.h"

namespace engine::services {
namespace {
// Each engine's: a replay or a headless game reaches no desktop service, a windowed one does.
struct Mode {
    bool headless = true;
};
bool& headlessFlag() {
    return Engine::current().get<Mode>().headless;
}
} // namespace

void setHeadless(bool headless) {
    headlessFlag() = headless;
}
bool headless() {
    return headlessFlag();
}

} // namespace engine::services
