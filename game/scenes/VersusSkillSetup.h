#pragma once
// Gives a versus fighter its skin's skill: the seat's skill state on the fighter (charged by its
// own hits, used with the seat's skill button), the skill component and what it brings along,
// and its own skill flags, so that nothing a versus fighter does reads the campaign's.
class NewSkinChanger;
class Redirector;
namespace engine {
class Transform;
class UiLayout;
} // namespace engine

namespace scenes {

struct FightEffects;

// What skills of the last round left running on the whole game goes: a round starts at normal speed.
void startRoundSkills();
// `label` is the seat's number over the fighter; the skill's charge shows under it, as the round's
// layout (content/ui/versus.json) places it.
void addVersusSkill(Redirector& fighter, NewSkinChanger& look, int seat, int skin,
                    const FightEffects& effects, engine::Transform& label, const engine::UiLayout& layout);

} // namespace scenes
