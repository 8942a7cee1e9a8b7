/*
 * Turns an RGBA8 picture into a PNG file in two stages: stb_image_write encodes it into a memory
 * buffer, then the C file functions put that buffer on disk. A failure at any stage logs one error
 * that names the path and returns false. The static define keeps the stb functions private to this
 * translation unit.
 */
#include "platform/render/Screenshot.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// The buffer may be larger than the picture but not smaller: 2 x 2 pixels need at least 16 bytes.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log::error("Screenshot '" + path + "' has no picture to write");
        return false;
    }
    // Encoded in memory first, then written with every step checked: a file that only seems
    // written (a full disk shows only when the file is closed) is a failure too.
    std::vector<unsigned char> png;
    // The encoder may deliver the PNG in several pieces, so each call appends. The lambda captures
    // nothing because it has to convert to a plain function pointer; the vector comes in through
    // `context`.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        log::error("Screenshot '" + path + "' could not be encoded");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log::error("Screenshot '" + path + "' could not be written: " + std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The first failure's errno is kept, since later calls may overwrite it. The flush and the
    // close still run after a failed write, so the handle is released on every path.
    int err = ok ? 0 : errno;
    if (std::fflush(file) != 0 && ok) ok = false, err = errno;
    if (std::fclose(file) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        log::error("Screenshot '" + path + "' could not be written: " + std::strerror(err));
        return false;
    }
    log::info("Screenshot written to " + path);
    return true;
}

} // namespace engine
