/*
 * Keeps one process-wide flag that reads true until setHeadless() changes it.
 */
#include "platform/services/ServiceMode.h"

namespace engine::services {
namespace {
bool& headlessFlag() {
    static bool flag = true;
    return flag;
}
} // namespace

void setHeadless(bool headless) {
    headlessFlag() = headless;
}
bool headless() {
    return headlessFlag();
}

} // namespace engine::services
