/*
 * Equips one versus fighter with its skin's skill and hangs a charge bar under its seat label.
 * addVersusSkill fills a VersusSkills component on the fighter, hands it to installSkill together
 * with a prefab for the ally, then builds the gauge that points back at the same component. That
 * component is the shared state, so it has to exist and know its seat before the gauge is made.
 * startRoundSkills stands apart and clears time effects between rounds.
 */
#include "game/scenes/VersusSkillSetup.h"

#include "game/combat/FighterTemplate.h"
#include "game/combat/Redirector.h"
#include "game/flow/GameContent.h"
#include "game/menu/NewSkinChanger.h"
#include "game/menu/SkinDressing.h"
#include "game/scenes/FightCharacters.h"
#include "game/scenes/SkillSetup.h"
#include "game/scenes/VersusWidgets.h"
#include "game/skills/FlashSkill.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillDefs.h"
#include "game/versus/VersusMarker.h"
#include "game/versus/VersusSkillGauge.h"
#include "game/versus/VersusSkills.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Image.h"

namespace scenes {

namespace {

// The ally skill's fighter: a level character in the user's skin, outlined apart (stencil 8).
engine::Prefab allyPrefab(const FightEffects& effects, int skin) {
    // The lambda copies effects and skin, so the prefab can still be instantiated after
    // addVersusSkill has returned and its reference parameters are gone.
    return engine::Prefab("Ally", [effects, skin](engine::GameObject& go) {
        Redirector& ally = createLevelCharacter(EnemyDef{}, "Ally", go.transform(), effects);
        ally.transform().setLocalPosition({0, 0, 0});
        NewSkinChanger& look = addSkinChanger(fighterParts(ally.gameObject()), SkinRole::Other);
        look.SwitchSkin(skin);
        look.ChangeStencil(8);
    });
}

// A bar under the seat's number: the skill's charge.
void addChargeGauge(engine::Transform& label, const engine::UiLayout& layout, VersusSkills& skills) {
    engine::GameObject& back = versusArea(label, layout, "SeatNumber/SkillGauge");
    auto& backImage = back.addComponent<engine::Image>();
    backImage.color = {0.05f, 0.05f, 0.08f, 0.75f};
    backImage.cornerRadius = 8;
    backImage.raycastTarget = false;
    // The bar is a child of the back panel, so it moves with the panel.
    engine::GameObject& bar = versusArea(back.transform(), layout, "SeatNumber/SkillGauge/Charge");
    auto& fill = bar.addComponent<engine::Image>();
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillOrigin = engine::fill_origin::Left;
    fill.cornerRadius = 5;
    fill.raycastTarget = false;
    // The bar starts empty; the gauge gets a pointer to this image to work on.
    fill.setFillAmount(0.f);
    auto& gauge = back.addComponent<VersusSkillGauge>();
    gauge.skills = &skills;
    gauge.fill = &fill;
    // The colour is looked up from skills.seat, which addVersusSkill must therefore set before it
    // calls this.
    gauge.charging = VersusMarker::seatColor(skills.seat);
}

} // namespace

void startRoundSkills() {
    // This also outdates any Flash still waiting from the last round, so its end cannot change the
    // time scale in the middle of the new one.
    FlashSkill::releaseTime();
}

void addVersusSkill(Redirector& fighter, NewSkinChanger& look, int seat, int skin,
                    const FightEffects& effects, engine::Transform& label, const engine::UiLayout& layout) {
    fighter.ownFlags.emplace();
    auto& skills = fighter.gameObject().addComponent<VersusSkills>();
    skills.seat = seat;
    skills.fighter = &fighter;
    skills.look = &look;
    SkillDefs::ensureLoaded();
    const auto index = static_cast<std::size_t>(skin);
    skills.hitsToCharge = SkillDefs::get(index).versusHits;
    // An index past the end of the name list gets a readable fallback instead of reading outside
    // it.
    skills.skillName = index < SkillDefs::names().size() ? SkillDefs::names()[index] : "no skill";
    auto& sound = fighter.gameObject().addComponent<engine::AudioSource>(); // the whoosh of a skill starting
    sound.setClip(engine::AudioClip::named("sfx_swing"));
    skills.sound = &sound;
    skills.skill = installSkill(fighter, skin, allyPrefab(effects, skin), skills);
    addChargeGauge(label, layout, skills);
}

} // namespace scenes
