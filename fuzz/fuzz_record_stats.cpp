// The stored stats record through the shared round trip (RecordRoundTrip.h).
#include "RecordRoundTrip.h"
#include "framework/meta/Stats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::recordRoundTrip<Vornkit::FStatsPtr>(data, size);
}
