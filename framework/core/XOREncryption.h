#pragma once
// Scrambling of stored records: UTF-8 bytes XORed with a repeating key, then Base64. This keeps
// casual editors away from the records; it is obfuscation, not protection (the key lives on the
// same device as the records).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class XOREncryption {
  public:
    // UTF-8 of `value` XORed with the UTF-8 of `key`, as Base64.
    static std::string Encrypt(std::string_view value, std::string_view key);
    // Base64-decode, XOR, UTF-8-decode (invalid sequences become U+FFFD). Nothing when the
    // text is not Base64; `error` then holds the reason.
    static std::optional<std::string> Decrypt(std::string_view value, std::string_view key,
                                              std::string* error = nullptr);
    // XORs `bytes` in place with the repeating `key` (an empty key leaves them unchanged).
    static void Encode(std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& key);
};
