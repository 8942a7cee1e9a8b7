#pragma once
// Standard Base64 (the RFC 4648 alphabet, "=" padding to a multiple of four, no line breaks).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vornkit {

class Base64 {
  public:
    static std::string Encode(const std::vector<std::uint8_t>& bytes);
    // Nothing for text that is not strict Base64 (wrong length, a character outside the
    // alphabet, padding anywhere but at the end, or non-zero bits in the padded group).
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
    // The message logged when Decode rejects its input.
    static constexpr const char* InvalidInputMessage =
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two "
        "padding "
        "characters, or an illegal character among the padding characters.";
};

} // namespace Vornkit
