/*
 * Decodes image files into RGBA pixels kept in memory, and frees a sprite's GPU texture when the
 * sprite is destroyed. tryLoad reads and decodes, and load swaps its null result for one shared
 * placeholder. The function that frees textures is a single pointer used by all sprites.
 */
#include "platform/ui/Sprite.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/Log.h"

// stb_image is compiled here with internal linkage, so other libraries may compile their own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {
void (*textureDeleter)(std::uintptr_t) = nullptr;
}

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {}

Sprite::~Sprite() {
    if (texture_ && textureDeleter) textureDeleter(texture_);
}

// The function must stay callable while sprites with textures exist; the shared placeholder is
// static and lives until the program ends.
void Sprite::setTextureDeleter(void (*deleter)(std::uintptr_t)) {
    textureDeleter = deleter;
}

std::shared_ptr<Sprite> Sprite::tryLoad(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    std::string bytes, why;
    stbi_uc* data = nullptr;
    if (readBoundedFile(file, kMaxDataFileBytes, bytes, why)) {
        // Asking for 4 channels gives four bytes per pixel whatever the file holds; `channels`
        // only receives the file's own count.
        data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                     static_cast<int>(bytes.size()), &w, &h, &channels, 4);
        if (!data) why = stbi_failure_reason();
    }
    // Still null after a failed read as well as a failed decode, so both end in this one warning.
    if (!data) {
        log::warning("Sprite not found or unreadable: " + file.string() + " (" + why + ")");
        return nullptr;
    }
    // The cast widens the product before it can overflow an int. The pixels are copied because
    // stb_image owns `data` until it is freed below.
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Sprite>(file.filename().string(), w, h, std::move(rgba));
}

std::shared_ptr<Sprite> Sprite::load(const std::filesystem::path& file) {
    if (auto s = tryLoad(file)) return s;
    return placeholder();
}

std::shared_ptr<Sprite> Sprite::placeholder() {
    static std::shared_ptr<Sprite> magenta = [] {
        std::vector<std::uint8_t> px(2 * 2 * 4, 255);
        // Green is byte 1 of each four, so indices 1, 5, 9 and 13 are cleared and every pixel
        // becomes 255, 0, 255, 255.
        for (std::size_t i = 1; i < px.size(); i += 4)
            px[i] = 0; // no green: magenta
        auto s = std::make_shared<Sprite>("missing", 2, 2, std::move(px));
        s->placeholder_ = true;
        return s;
    }();
    return magenta;
}

} // namespace engine
