/*
 * Turns image files or raw RGBA8 pixels into textures held in memory. Decoded files pass through
 * fromPixels too, so both routes meet the same size check. A failure on either route logs a
 * warning and gives a 1x1 magenta texture marked as a placeholder, not null.
 */
#include "platform/render/Texture.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/Log.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    // The sign tests come first because a negative size would turn huge as size_t. The product is
    // taken in size_t so it cannot overflow int; a 2x3 image needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log::warning("Texture pixels do not match " + std::to_string(width) + "x" + std::to_string(height) +
                     "; using the placeholder");
        width = height = 1;
        rgba = {255, 0, 255, 255};
        t->placeholder_ = true;
    }
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    std::string bytes, why;
    stbi_uc* data = nullptr;
    if (readBoundedFile(path, kMaxDataFileBytes, bytes, why)) {
        // The final 4 asks for RGBA whatever the file holds, so the copy below counts four bytes
        // per pixel and ignores channels.
        data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                     static_cast<int>(bytes.size()), &w, &h, &channels, 4);
        if (!data) why = stbi_failure_reason();
    }
    if (!data) {
        log::warning("Texture '" + path + "' could not be read (" + why + "); drawing it magenta");
        auto t = fromPixels(1, 1, {255, 0, 255, 255});
        // One pixel with four bytes passes the check in fromPixels, so the mark has to be set
        // here.
        t->placeholder_ = true;
        return t;
    }
    std::vector<std::uint8_t> pixels(data,
                                     data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return fromPixels(w, h, std::move(pixels));
}

} // namespace engine
