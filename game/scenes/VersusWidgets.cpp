/*
 * Builds the areas, labels and buttons of the versus screens from layout keys. The layout creates
 * and places each object, textOn adds a styled label, and buttonOn adds a rounded face with a
 * caption child that goes through textOn too. Texts come either as plain strings, set as they are,
 * or as a Sid handed to menu_text::bind once the label exists.
 */
#include "game/scenes/VersusWidgets.h"

#include "platform/assets/UiLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace scenes {

namespace {

engine::Text& textOn(engine::GameObject& go, const std::string& words, float fontSize) {
    auto& t = go.addComponent<engine::Text>();
    t.text = words;
    t.fontSize = fontSize;
    t.style = engine::FontStyle::Bold;
    t.outline = true;
    t.shrinkToFit(fontSize * 0.5f); // a longer translation shrinks instead of leaving its box
    return t;
}

// The button's face; its caption keeps clear of the rounded sides.
engine::Text& buttonOn(engine::GameObject& go, float fontSize, engine::Color color) {
    // The object must already carry a RectTransform, as the pointer is used directly. The size is
    // read only here, so resizing the button later leaves its corners, inset and fallback font as
    // they were.
    const engine::Vec2 size = go.getComponent<engine::RectTransform>()->sizeDelta();
    auto& img = go.addComponent<engine::Image>();
    img.color = color;
    // Taking the shorter side keeps the corners in proportion: a 200 by 60 button gets a radius of
    // 18.
    img.cornerRadius = std::min(size.x, size.y) * 0.3f;
    engine::GameObject& caption = engine::GameObject::create("Label", &go.transform());
    auto& r = caption.addComponent<engine::RectTransform>();
    r.stretchToParent();
    // The negative width makes the stretched caption narrower than the button by 15% of its width,
    // capped at 24: 100 wide gives 15, 200 wide gives 24.
    r.setSizeDelta({-std::min(24.f, size.x * 0.15f), 0.f});
    // A font size of zero or less falls back to the button's height: 60 high gives 25.2.
    return textOn(caption, std::string(), fontSize > 0 ? fontSize : size.y * 0.42f);
}

} // namespace

engine::GameObject& versusArea(engine::Transform& parent, const engine::UiLayout& layout,
                               const std::string& key) {
    return layout.create(parent, key);
}

engine::Text& versusText(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                         const std::string& words) {
    return textOn(layout.create(parent, key), words, layout.fontSize(key));
}

engine::Text& versusText(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                         const menu_text::Sid& sid) {
    // The label starts empty because bind needs an existing Text to work on.
    engine::Text& t = versusText(parent, layout, key, std::string());
    menu_text::bind(t, sid);
    return t;
}

engine::Button& versusButton(engine::Transform& parent, const engine::UiLayout& layout,
                             const std::string& key, const std::string& caption, engine::Color color) {
    engine::GameObject& go = layout.create(parent, key);
    buttonOn(go, layout.fontSize(key), color).text = caption;
    return go.addComponent<engine::Button>();
}

engine::Button& versusButton(engine::Transform& parent, const engine::UiLayout& layout,
                             const std::string& key, const menu_text::Sid& caption, engine::Color color) {
    engine::GameObject& go = layout.create(parent, key);
    menu_text::bind(buttonOn(go, layout.fontSize(key), color), caption);
    return go.addComponent<engine::Button>();
}

} // namespace scenes
