#pragma once
// Puts the skills into the game scene: the skill button and the rage gauge on the fight canvas,
// and one skill component per skin on the player, wired to the scene's SkillController.
#include "platform/scene/Prefab.h"

#include <string>
#include <vector>

class Redirector;
class SkillController;
class SkillUI;
class RageUI;
namespace engine {
class Transform;
}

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

// The round button with its fills, overlay, unlock window and hint, bottom right of `canvas`.
SkillUI& buildSkillButton(engine::Transform& canvas);
// The rage gauge on the left edge of `canvas`.
RageUI& buildRageGauge(engine::Transform& canvas);
// Adds the skill components of every skin to the player and lists them in the controller.
// `ally` is the fighter the ally skill calls in (a level character; without it that skin's
// skill acts as a plain button press).
void installSkills(SkillController& controller, Redirector& player, const engine::Prefab& ally);
// All of the above for the scene's controller.
void setUpSkills(SkillController& controller, engine::Transform& canvas, Redirector& player,
                 const engine::Prefab& ally);
// The same on a canvas of its own ("SkillCanvas", drawn over the fight screens and under the
// advertisement break).
void setUpSkills(SkillController& controller, Redirector& player, const engine::Prefab& ally);
// The menu's reward for a skill advertisement: unlocks skin `skinId`'s skill and, in a fight,
// shows the "skill unlocked" window (whose close starts the skill).
void grantSkillReward(int skinId);
