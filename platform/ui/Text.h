#pragma once
// A UI text label in DejaVu Sans (Latin and Cyrillic): size in canvas units, alignment inside
// its rectangle, colour, an optional outline and best fit (shrinks the size until it fits).
// Lines wrap at the rectangle's width, only between words; a word is never split.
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
    // Best fit: the size starts at maxSize (0: fontSize) and shrinks, not below minSize, until
    // every line is as narrow as the rectangle and all of them as low as it.
    bool bestFit = false;
    float minSize = 10.f, maxSize = 0.f;

    Text() { raycastTarget = false; }
    void setText(std::string t) { text = std::move(t); }
    // Shrinks from fontSize down to `minimum` when the text is too wide or too tall for its box.
    Text& shrinkToFit(float minimum) {
        bestFit = true;
        maxSize = 0.f;
        minSize = minimum;
        return *this;
    }
};

} // namespace engine
