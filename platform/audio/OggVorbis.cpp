/*
 * Decodes a whole Ogg Vorbis file from memory in fixed-size chunks, appending each to one
 * interleaved buffer. Failures return nothing and turn the decoder's error code into readable
 * text.
 */
#include "platform/audio/OggVorbis.h"

#include <climits>

// stb_vorbis's implementation lives in this file only.
#include <stb_vorbis.h>

namespace engine::audio {
namespace {

std::string reasonOf(int error) {
    switch (error) {
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page:
        return "not an Ogg Vorbis file";
    case VORBIS_unexpected_eof:
        return "the file ends too early";
    case VORBIS_outofmem:
        return "out of memory";
    default:
        return "damaged Ogg Vorbis data (stb_vorbis error " + std::to_string(error) + ")";
    }
}

} // namespace

std::optional<DecodedSound> decodeOggVorbis(const std::vector<unsigned char>& bytes, std::string& why) {
    // stb_vorbis takes the length as an int, so a larger size must be refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        why = bytes.empty() ? "the file is empty" : "the file is too large";
        return std::nullopt;
    }
    int error = 0;
    // The decoder reads from `bytes` in place, so the buffer must outlive it.
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) {
        why = reasonOf(error);
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > 2 || info.sample_rate < 1000 || info.sample_rate > 192000) {
        // Each exit after a successful open has to close the decoder, which owns its own memory.
        stb_vorbis_close(v);
        why = "unsupported channel count or rate";
        return std::nullopt;
    }
    DecodedSound out;
    out.channels = info.channels;
    out.frequency = static_cast<int>(info.sample_rate);
    // The length from the last page is a good first size; decoding says how many frames there are.
    const unsigned expected = stb_vorbis_stream_length_in_samples(v);
    // Only reserves, so a wrong estimate costs a reallocation and never changes the sample count.
    out.samples.reserve(static_cast<std::size_t>(expected) * static_cast<std::size_t>(info.channels));
    constexpr int kChunkFrames = 4096;
    std::vector<short> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
    for (;;) {
        // Takes the buffer size in shorts but returns frames per channel: in stereo, 8192 shorts
        // hold at most 4096 frames, hence the multiplication below.
        const int frames = stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk.data(),
                                                                    static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
    }
    // Read before the close, which frees the decoder holding it.
    error = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    // An error after some audio was decoded keeps that audio; only a result without samples fails.
    if (out.samples.empty() && error != VORBIS__no_error) {
        why = reasonOf(error);
        return std::nullopt;
    }
    return out;
}

} // namespace engine::audio
