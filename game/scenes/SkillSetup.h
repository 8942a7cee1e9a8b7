#pragma once
// Puts the skills into the game scene: the skill button and the rage gauge on the fight canvas,
// and one skill component per skin on the player, tuned from content/skills.json and wired to
// the scene's SkillController.
#include "platform/scene/Prefab.h"

class Redirector;
class Skill;
class SkillController;
class SkillUser;
class SkillUI;
class RageUI;
namespace engine {
class Transform;
}

// The round button with its fills, overlay, unlock window and hint, bottom right of `canvas`.
SkillUI& buildSkillButton(engine::Transform& canvas);
// The rage gauge on the left edge of `canvas`.
RageUI& buildRageGauge(engine::Transform& canvas);
// Adds the skill components of every skin to the player and lists them in the controller.
// `ally` is the fighter the ally skill calls in (a level character; without it that skin's
// skill acts as a plain button press).
void installSkills(SkillController& controller, Redirector& player, const engine::Prefab& ally);
// Gives a versus fighter its skin's skill, working for `user`; nullptr for a skin without one.
Skill* installSkill(Redirector& fighter, int skin, const engine::Prefab& ally, SkillUser& user);
// All of the above for the scene's controller.
void setUpSkills(SkillController& controller, engine::Transform& canvas, Redirector& player,
                 const engine::Prefab& ally);
// The same on a canvas of its own ("SkillCanvas", drawn over the fight screens and under the
// advertisement break).
void setUpSkills(SkillController& controller, Redirector& player, const engine::Prefab& ally);
