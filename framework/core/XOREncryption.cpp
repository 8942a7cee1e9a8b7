/*
 * Scrambles text by XORing its bytes with a repeating key and wrapping them in Base64, and
 * reverses this. Both directions share Encode, since XORing twice with the same key restores the
 * bytes. Decrypt gives up on bad Base64, but a wrong key goes undetected and merely yields
 * different text.
 */
#include "framework/core/XOREncryption.h"

#include "framework/core/Base64.h"

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Keeps well-formed UTF-8 and puts U+FFFD in place of each invalid sequence.
std::string sanitiseUtf8(const std::vector<std::uint8_t>& in) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        std::uint8_t c = in[i];
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= in.size();
        std::uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; ok && k < len; ++k) {
            if ((in[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (in[i + k] & 0x3F);
        }
        if (ok) {
            // Reject overlong forms, surrogates and values beyond U+10FFFF.
            static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            // Indexed by length: C0 80 decodes to 0, below the two-byte minimum 0x80, so it is
            // refused.
            ok = cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (ok) {
            out.append(reinterpret_cast<const char*>(&in[i]), static_cast<std::size_t>(len));
            i += static_cast<std::size_t>(len);
        } else {
            out += kReplacement;
            // Skipping a single byte lets decoding resume at once: C3 41 gives U+FFFD, then "A".
            ++i;
        }
    }
    return out;
}

} // namespace

void XOREncryption::Encode(std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& key) {
    if (key.empty()) return;
    std::size_t k = 0;
    for (std::uint8_t& b : bytes) {
        b ^= key[k];
        // The key index wraps by comparison and restarts at 0 on each call.
        if (++k == key.size()) k = 0;
    }
}

std::string XOREncryption::Encrypt(std::string_view value, std::string_view key) {
    std::vector<std::uint8_t> bytes = bytesOf(value);
    Encode(bytes, bytesOf(key));
    return Vornkit::Base64::Encode(bytes);
}

std::optional<std::string> XOREncryption::Decrypt(std::string_view value, std::string_view key,
                                                  std::string* error) {
    auto bytes = Vornkit::Base64::Decode(value);
    if (!bytes) {
        if (error) *error = Vornkit::Base64::InvalidInputMessage;
        return std::nullopt;
    }
    Encode(*bytes, bytesOf(key));
    return sanitiseUtf8(*bytes);
}
