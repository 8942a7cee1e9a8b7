#pragma once
// Decodes an Ogg Vorbis file held in memory (stb_vorbis) into 16-bit interleaved samples: the
// format the game's sounds are stored in.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::audio {

struct DecodedSound {
    std::vector<std::int16_t> samples; // interleaved
    int channels = 0;
    int frequency = 0;
};

// The samples, or nothing with the reason in `why` (not Ogg Vorbis, damaged, too many channels).
std::optional<DecodedSound> decodeOggVorbis(const std::vector<unsigned char>& bytes, std::string& why);

} // namespace engine::audio
