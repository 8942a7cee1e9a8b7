#pragma once
// Images the renderer samples: a texture read from a file (kept in memory, uploaded when first
// drawn) and a render texture that a camera draws into (the skin preview). A file that cannot be
// read gives one warning and a magenta placeholder, so the mistake shows on screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
  public:
    // Reads an image file (PNG, JPEG, ...). Never null: a missing file yields the placeholder.
    static std::shared_ptr<Texture> load(const std::string& path);
    // A texture from RGBA8 pixels, rows from the top.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    bool isPlaceholder() const { return placeholder_; }
    std::shared_ptr<void>& gpuHandle() const { return gpu_; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    bool placeholder_ = false;
    mutable std::shared_ptr<void> gpu_;
};

// Colour (RGBA8) and 24-bit depth target of the given size, without mipmaps.
class RenderTexture {
  public:
    RenderTexture(int width, int height) : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {}
    int width() const { return width_; }
    int height() const { return height_; }
    std::shared_ptr<void>& gpuHandle() const { return gpu_; }

  private:
    int width_, height_;
    mutable std::shared_ptr<void> gpu_;
};

} // namespace engine
