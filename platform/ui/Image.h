#pragma once
// A UI image: a sprite (or a plain colour when it has none), tinted by its colour, optionally
// with rounded corners, optionally filled only partly (horizontal, vertical or radial fill).
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <vector>

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts, by method: horizontal 0 = left, 1 = right; vertical 0 = bottom, 1 = top;
// radial 0 = bottom, 1 = right, 2 = top, 3 = left (the middle of that edge).
namespace fill_origin {
inline constexpr int Left = 0, Right = 1, Bottom = 0, Top = 1;
inline constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
} // namespace fill_origin

class Image : public Cloneable<Image, Graphic> {
  public:
    std::shared_ptr<const Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = fill_origin::RadialTop;
    bool fillClockwise = true;
    // Corner radius in canvas units (0: sharp corners). Used by plain-colour images.
    float cornerRadius = 0.f;
    // Keeps the sprite's aspect inside the rectangle.
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void setFillAmount(float amount);
    // Loads a sprite file (a placeholder with one warning when it is missing).
    void setSpriteFile(const std::string& path);

  private:
    float fillAmount_ = 1.f;
};

// The visible part of a filled rectangle [min, max] as polygon points. Horizontal and vertical
// fills give a quad; radial fill gives a fan: the centre first, then the boundary points in
// sweep order. Empty when nothing is visible.
std::vector<Vec2> fillPolygon(Vec2 min, Vec2 max, FillMethod method, int origin, float amount,
                              bool clockwise);

} // namespace engine
