#pragma once
// Whether the visible labels fit their rectangles, measured with the fonts the renderer draws
// with: no line wider or taller than its box, no word split across two lines.
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace gametest {

inline std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// What is wrong with one label as the renderer lays it out in its rectangle; empty when nothing.
inline std::string misfit(const engine::Text& label, const engine::RectTransform& rect) {
    const engine::Vec2 box = rect.localMax() - rect.localMin();
    const engine::TextLayout layout = engine::UiRenderer::layoutText(label, box);
    std::string shown;
    std::vector<std::string> lineWords;
    for (const std::string& line : layout.lines) {
        shown += (shown.empty() ? "" : "/") + line;
        for (std::string& w : words(line))
            lineWords.push_back(std::move(w));
    }
    const float widest =
        layout.widths.empty() ? 0.f : *std::max_element(layout.widths.begin(), layout.widths.end());
    std::ostringstream why;
    if (lineWords != words(label.text)) why << " a word is split: " << shown;
    if (widest > box.x + 0.5f) why << " " << widest << " wide in " << box.x;
    if (layout.height > box.y + 0.5f) why << " " << layout.height << " tall in " << box.y;
    return why.str();
}

// Every visible label that does not fit, as "path 'text': why". Visible as the UI dump counts it:
// active, drawing a non-empty text, not fully transparent.
inline void collectMisfits(engine::Transform& t, const std::string& parentPath,
                           std::vector<std::string>& out) {
    engine::GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    const std::string path = parentPath.empty() ? go.name() : parentPath + "/" + go.name();
    const auto* text = go.getComponent<engine::Text>();
    const auto* rect = go.getComponent<engine::RectTransform>();
    if (text && rect && text->isActiveAndEnabled() && !text->text.empty() &&
        text->effectiveColor().a > 0.001f)
        if (std::string why = misfit(*text, *rect); !why.empty())
            out.push_back(path + " '" + text->text + "':" + why);
    for (engine::Transform* child : t.children())
        collectMisfits(*child, path, out);
}

inline std::vector<std::string> misfits() {
    engine::Canvas::layoutAll();
    std::vector<std::string> out;
    for (engine::Canvas* canvas : engine::Canvas::activeCanvases())
        if (!canvas->parentCanvas()) collectMisfits(canvas->transform(), "", out);
    return out;
}

} // namespace gametest
