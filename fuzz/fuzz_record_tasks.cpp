// The stored daily tasks record through the shared round trip (RecordRoundTrip.h).
#include "RecordRoundTrip.h"
#include "framework/meta/FTask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::recordRoundTrip<Vornkit::FUserTasksPtr>(data, size);
}
