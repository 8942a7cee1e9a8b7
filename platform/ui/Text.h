#pragma once
// A UI text label in DejaVu Sans (Latin and Cyrillic): size in canvas units, alignment inside
// its rectangle, colour, an optional outline and best fit (shrinks the size until it fits).
// Lines wrap at the rectangle's width.
#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold };

class Text : public Cloneable<Text, Graphic> {
  public:
    std::string text;
    float fontSize = 40.f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle style = FontStyle::Normal;
    bool wrap = true;
    bool outline = false;
    Color outlineColor{0.f, 0.f, 0.f, 1.f};
    float outlineWidth = 3.f; // canvas units
    bool bestFit = false;
    float minSize = 10.f, maxSize = 80.f;

    Text() { raycastTarget = false; }
    void setText(std::string t) { text = std::move(t); }
};

} // namespace engine
