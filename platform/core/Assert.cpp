/*
 * Logs a failed check as an error, then aborts the process at once, without unwinding or running
 * destructors.
 */
#include "platform/core/Assert.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <string>

namespace engine::detail {

void assertionFailed(const char* condition, const char* why, const char* file, int line) {
    log::error(std::string("Assertion failed: ") + condition + " (" + why + ") at " + file + ":" +
               std::to_string(line));
    std::abort();
}

} // namespace engine::detail
