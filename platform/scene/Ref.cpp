/*
 * Logs the type name of the empty reference, then aborts without returning.
 */
#include "platform/scene/Ref.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <string>

namespace engine {

void failEmptyRef(const char* type) {
    log::error(std::string("Dereferenced an empty reference to ") + type);
    std::abort();
}

} // namespace engine
