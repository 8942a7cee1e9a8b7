#pragma once
// The few widgets the versus screens are made of: an anchored area, a bold outlined label that
// shrinks to fit its box, and a rounded button with a caption.
#include "platform/core/Math.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace scenes {

// A rectangle under `parent` stretched between two anchors (or at one, when they are the same).
engine::GameObject& versusArea(engine::Transform& parent, const std::string& name, engine::Vec2 anchorMin,
                               engine::Vec2 anchorMax, engine::Vec2 position = {0, 0},
                               engine::Vec2 size = {0, 0});
engine::Text& versusText(engine::Transform& parent, const std::string& name, const std::string& words,
                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, float fontSize);
engine::Button& versusButton(engine::Transform& parent, const std::string& name, const std::string& caption,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                             engine::Color color);

} // namespace scenes
