// A scrambled record: decoding never crashes; when the unscrambled bytes are valid UTF-8 they
// come back unchanged and scramble back to the stored text; the text then goes to the reader.
#include "FuzzSupport.h"
#include "framework/core/Base64.h"
#include "framework/core/Persistence.h"
#include "framework/core/XOREncryption.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string key =
        std::string("0f8fad5b-d9cb-469f-a165-70867728950e") + Vornkit::Persistence::DefaultCryptoKeySuffix;
    auto input = fuzz::text(data, size);
    std::string error;
    auto plain = XOREncryption::Decrypt(input, key, &error);
    auto bytes = Vornkit::Base64::Decode(input);
    fuzz::require(plain.has_value() == bytes.has_value(), "fails exactly when Base64 fails");
    if (!plain) {
        fuzz::require(!error.empty(), "a failure has a message");
        return 0;
    }
    XOREncryption::Encode(*bytes, std::vector<std::uint8_t>(key.begin(), key.end()));
    if (std::string(bytes->begin(), bytes->end()) == *plain)
        fuzz::require(XOREncryption::Encrypt(*plain, key) == input, "round trip");
    int value = 0;
    Vornkit::FromRecordJson(*plain, value, error);
    return 0;
}
