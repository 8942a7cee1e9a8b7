#pragma once
// Base of the visible UI elements (images and texts): a colour, and whether it catches the
// pointer. A tint (set by a button for its pressed or disabled look) multiplies the colour.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color{1.f};
    // Catches pointer events (and so hides what lies below it from the pointer).
    bool raycastTarget = true;

    void setAlpha(float a) { color.a = a; }
    Color tint() const { return tint_; }
    void setTint(Color t) { tint_ = t; }
    // Colour × tint × the alpha of every UI group above it.
    Color effectiveColor() const;

  private:
    Color tint_{1.f};
};

} // namespace engine
