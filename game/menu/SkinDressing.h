#pragma once
// Puts the skin machinery on a fighter made by the fighter template: the body renderer beside
// its stick figure, a renderer on each face slot and a NewSkinChanger with the game's skins.
// Also builds the menu's preview figure with its SkinCamera.
#include "game/combat/FighterTemplate.h"
#include "game/menu/NewSkinChanger.h"
#include "game/menu/SkinCamera.h"

#include <vector>

enum class SkinRole {
    Player,  // the player's fighter: wears "SkinId" and follows the menu
    Preview, // a menu preview figure: the same
    Other,   // allies and the like: dressed later by SwitchSkin(skin)
};

// Adds the skin components to `parts` (on its body object). Call it inside FighterOptions::
// addComponents or after the build; the changer wakes with its role set either way.
NewSkinChanger& addSkinChanger(const FighterParts& parts, SkinRole role, const std::vector<SkinPtr>& skins);
// The same with the skins of content/skins.json.
NewSkinChanger& addSkinChanger(const FighterParts& parts, SkinRole role);

struct SkinPreview {
    FighterParts figure;
    SkinCamera* camera = nullptr;
};
// The menu's preview: a figure standing on a small floor of its own far from the arena, and a
// camera that draws it into `image` (whose rectangle is also the screen the camera follows).
SkinPreview createSkinPreview(engine::RectTransform& screen, engine::Image& image,
                              engine::Vec3 place = {200, 0, 0});
