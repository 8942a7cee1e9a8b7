#pragma once
// How each skin's skill shows: its hint on the button and in the menu, its colour and its icon.
#include <string>
#include <vector>

// The look of a skin's skill on the button: its hint (a locale id with an English fallback)
// and the hint's colour.
struct SkillLook {
    std::string hintSid;
    std::string hintFallback;
    float r, g, b;
};
// By skin id.
const std::vector<SkillLook>& skillLooks();
// The address of a skin's skill icon (content/ui/skills/, drawn by tools/ui_art/make_skill_icons.py);
// empty for an unknown skin.
std::string skillIconAddress(int skin);
