#pragma once
// The few widgets the versus screens are made of, each placed as the screen's layout in
// content/ui/ says (portrait and landscape): an anchored area, a bold outlined label that
// shrinks to fit its box, and a rounded button with a caption in the player's language.
#include "game/menu/MenuTexts.h"
#include "platform/core/Math.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
class UiLayout;
} // namespace engine

namespace scenes {

// The layout's element `key` under `parent`.
engine::GameObject& versusArea(engine::Transform& parent, const engine::UiLayout& layout,
                               const std::string& key);
engine::Text& versusText(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                         const std::string& words);
// A label that shows `sid` in the player's language.
engine::Text& versusText(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                         const menu_text::Sid& sid);
engine::Button& versusButton(engine::Transform& parent, const engine::UiLayout& layout,
                             const std::string& key, const std::string& caption, engine::Color color);
engine::Button& versusButton(engine::Transform& parent, const engine::UiLayout& layout,
                             const std::string& key, const menu_text::Sid& caption, engine::Color color);

} // namespace scenes
