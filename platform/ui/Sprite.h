#pragma once
// A picture for UI images: RGBA pixels in memory, uploaded to the GPU by the UI renderer when
// it is first drawn. A file that cannot be read gives one warning and a magenta placeholder,
// so a missing picture shows on screen instead of stopping the game.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite {
  public:
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // A PNG (or other stb_image format) file; nullptr with a warning when it cannot be read.
    static std::shared_ptr<Sprite> tryLoad(const std::filesystem::path& file);
    // Like tryLoad, but a missing or broken file gives the placeholder instead of nullptr.
    static std::shared_ptr<Sprite> load(const std::filesystem::path& file);
    // The magenta picture shown in place of a missing one (shared).
    static std::shared_ptr<Sprite> placeholder();

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }
    bool isPlaceholder() const { return placeholder_; }

    // GPU texture handle kept by the renderer (0 until uploaded).
    std::uintptr_t texture() const { return texture_; }
    void setTexture(std::uintptr_t handle) const { texture_ = handle; }
    // The renderer installs how textures are freed; without one nothing is freed (headless).
    static void setTextureDeleter(void (*deleter)(std::uintptr_t));

  private:
    std::string name_;
    int width_, height_;
    std::vector<std::uint8_t> rgba_;
    bool placeholder_ = false;
    mutable std::uintptr_t texture_ = 0;
};

} // namespace engine
