// Base64: any text either fails to decode or decodes to bytes that encode back to the same text.
#include "FuzzSupport.h"
#include "framework/core/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto input = fuzz::text(data, size);
    if (auto bytes = Vornkit::Base64::Decode(input))
        fuzz::require(Vornkit::Base64::Encode(*bytes) == input, "canonical round trip");
    return 0;
}
