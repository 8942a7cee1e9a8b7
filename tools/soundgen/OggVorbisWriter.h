#pragma once
// Writes float samples as an Ogg Vorbis file (libvorbisenc, variable bit rate). The sound
// generator stores every sound this way; the tests use it to make small clips to load.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

namespace synth {

// `samples` holds `frames` frames of `channels` interleaved samples in -1..1; `quality` is
// Vorbis's VBR quality (-0.1 the smallest, 1 the best). The stream's serial number is fixed, so
// the same samples always give the same bytes.
inline bool writeOggVorbis(const std::string& path, const float* samples, std::size_t frames, int channels,
                           int rate, float quality) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        std::fclose(f);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    bool ok = true;
    auto put = [&](const ogg_page& page) {
        ok = ok && std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), f) ==
                       static_cast<std::size_t>(page.header_len);
        ok = ok && std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), f) ==
                       static_cast<std::size_t>(page.body_len);
    };
    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        put(page);
    // Feed the samples in slices, then the end of the stream (a slice of 0 frames).
    constexpr std::size_t kSlice = 4096;
    for (std::size_t at = 0;; at += kSlice) {
        const std::size_t n = at < frames ? std::min(kSlice, frames - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = std::clamp(
                        samples[(at + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)],
                        -1.f, 1.f);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    put(page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        put(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(f) == 0 && ok;
}

} // namespace synth
