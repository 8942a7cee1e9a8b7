// The JSON of a stored record: malformed text fails with a message; text that reads writes
// back to a form that reads to the same thing again (writing is a fixed point after one pass).
#include "FuzzSupport.h"
#include "framework/core/Persistence.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    int value{};
    if (!Vornkit::FromRecordJson(fuzz::text(data, size), value, error)) {
        fuzz::require(!error.empty(), "a failure has a message");
        return 0;
    }
    std::string once = Vornkit::ToRecordJson(value);
    int again{};
    fuzz::require(Vornkit::FromRecordJson(once, again, error), "written text reads back");
    fuzz::require(Vornkit::ToRecordJson(again) == once, "stable written form");
    return 0;
}
