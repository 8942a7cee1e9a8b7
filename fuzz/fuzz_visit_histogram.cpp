// The visit-hour histogram: any text gives nothing or a histogram whose JSON reads back equal.
#include "FuzzSupport.h"
#include "framework/core/Persistence.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto histogram = Vornkit::VisitedTimesWrapper::FromJson(fuzz::text(data, size));
    if (!histogram) return 0;
    auto again = Vornkit::VisitedTimesWrapper::FromJson(histogram->ToJson());
    fuzz::require(again && again->visitedTimes == histogram->visitedTimes, "round trip");
    return 0;
}
