#include "game/scenes/VersusWidgets.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace scenes {

engine::GameObject& versusArea(engine::Transform& parent, const std::string& name, engine::Vec2 anchorMin,
                               engine::Vec2 anchorMax, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& go = engine::GameObject::create(name, &parent);
    auto& rect = go.addComponent<engine::RectTransform>();
    rect.setAnchors(anchorMin, anchorMax);
    rect.setPivot({0.5f, 0.5f});
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return go;
}

engine::Text& versusText(engine::Transform& parent, const std::string& name, const std::string& words,
                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, float fontSize) {
    auto& t = versusArea(parent, name, anchor, anchor, position, size).addComponent<engine::Text>();
    t.text = words;
    t.fontSize = fontSize;
    t.style = engine::FontStyle::Bold;
    t.outline = true;
    t.shrinkToFit(fontSize * 0.5f);
    return t;
}

engine::Button& versusButton(engine::Transform& parent, const std::string& name, const std::string& caption,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                             engine::Color color) {
    engine::GameObject& go = versusArea(parent, name, anchor, anchor, position, size);
    auto& img = go.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = size.y * 0.3f;
    versusText(go.transform(), "Label", caption, {0.5f, 0.5f}, {0, 0}, {size.x - 20, size.y}, size.y * 0.42f);
    return go.addComponent<engine::Button>();
}

} // namespace scenes
