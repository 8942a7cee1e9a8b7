/*
 * Exercises text layout by calling UiRenderer directly on standalone labels, with no window or
 * canvas set up. The wrapping tests first measure the text in a roomy box and derive the narrow
 * box from those widths, so they do not depend on the font's exact glyph widths. The best-fit test
 * instead uses fixed boxes, from roomy to impossibly small.
 */
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Dereferencing max_element of an empty range is undefined, so a layout without lines counts as
// width 0.
float widest(const TextLayout& l) {
    return l.widths.empty() ? 0.f : *std::max_element(l.widths.begin(), l.widths.end());
}

TEST(TextLayout, CoversLatinAndCyrillic) {
    for (char32_t c : {U'A', U'z', U'0', U'!', U'П', U'ж', U'Ё', U'я'})
        EXPECT_TRUE(UiRenderer::hasGlyph(c)) << static_cast<int>(c);
}

TEST(TextLayout, WrapsAtTheBoxWidthAndKeepsLineBreaks) {
    Text label;
    label.text = "REMAINING 3 LEVELS\nFOR 5 ROUNDS";
    label.fontSize = 40;
    TextLayout wide = UiRenderer::layoutText(label, {2000, 500});
    ASSERT_EQ(wide.lines, (std::vector<std::string>{"REMAINING 3 LEVELS", "FOR 5 ROUNDS"}));
    EXPECT_FLOAT_EQ(wide.height, 80.f);

    // Just wide enough for the second line: the first one wraps.
    float box = wide.widths[1] + 1.f;
    // If the first line fitted this box too, the wrap checks below would prove nothing.
    ASSERT_LT(box, wide.widths[0]);
    TextLayout narrow = UiRenderer::layoutText(label, {box, 500});
    EXPECT_EQ(narrow.lines.size(), 3u);
    EXPECT_EQ(narrow.lines.back(), "FOR 5 ROUNDS");
    EXPECT_LE(widest(narrow), box);
}

TEST(TextLayout, BestFitShrinksUntilTheTextFitsButNotBelowTheMinimum) {
    Text label;
    label.text = "Привет, боец! Готов к бою?";
    label.bestFit = true;
    label.minSize = 10;
    label.maxSize = 80;
    TextLayout roomy = UiRenderer::layoutText(label, {3000, 200});
    EXPECT_FLOAT_EQ(roomy.fontSize, 80.f);

    TextLayout fitted = UiRenderer::layoutText(label, {400, 100});
    EXPECT_LT(fitted.fontSize, 80.f);
    EXPECT_GE(fitted.fontSize, 10.f);
    EXPECT_LE(fitted.height, 100.f);
    EXPECT_LE(widest(fitted), 400.f);

    // Even one line at size 10 is taller than this box, so shrinking has to stop at minSize with
    // the text still overflowing.
    TextLayout tiny = UiRenderer::layoutText(label, {20, 5});
    EXPECT_FLOAT_EQ(tiny.fontSize, 10.f);
}

// The width of one line of text at size 40.
float lineWidth(const std::string& text) {
    Text label;
    label.text = text;
    label.fontSize = 40;
    // Only the first line is measured, so the text must hold no line break; the 5000-wide box
    // keeps it from wrapping.
    return UiRenderer::layoutText(label, {5000, 500}).widths.at(0);
}

// Joining with spaces hides where the lines break, but a word split in two would gain a space and
// compare unequal.
std::string spaced(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + " ";
    return out;
}

TEST(TextLayout, BreaksOnlyBetweenWordsAndShrinksAWordTooWideForItsBox) {
    struct Case {
        const char* text;
        std::vector<std::string> lines; // in a box narrower than the longest word
    };
    for (const Case& c :
         {Case{"Конфиденциальность", {"Конфиденциальность"}}, Case{"ОТКРЫТЬ НАВЫК", {"ОТКРЫТЬ", "НАВЫК"}},
          Case{"ВКЛ  ЗВУК\nВИБРАЦИЯ", {"ВКЛ", "ЗВУК", "ВИБРАЦИЯ"}}}) {
        SCOPED_TRACE(c.text);
        float longest = 0;
        for (const std::string& word : c.lines)
            longest = std::max(longest, lineWidth(word));
        const Vec2 box{longest * 0.8f, 500};
        Text label;
        label.text = c.text;
        label.fontSize = 40;
        TextLayout plain = UiRenderer::layoutText(label, box);
        EXPECT_EQ(plain.lines, c.lines) << "whole words; one too wide for the box keeps its line";
        EXPECT_FLOAT_EQ(plain.fontSize, 40.f);

        label.shrinkToFit(10);
        TextLayout fitted = UiRenderer::layoutText(label, box);
        EXPECT_LT(fitted.fontSize, 40.f) << "started at the font size and shrank";
        // If widths scale with size, the longest word just fits at 40 * 0.8 = 32; the 0.9
        // tolerates sizes down to 28.8.
        EXPECT_GT(fitted.fontSize, 40.f * 0.8f * 0.9f) << "no smaller than it needs to be";
        EXPECT_LE(widest(fitted), box.x);
        EXPECT_EQ(spaced(fitted.lines), spaced(c.lines)) << "the same words, none split";
    }
}

} // namespace
