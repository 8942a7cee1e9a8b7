// Every skin's skill in a real fight: the player wears the skin with its skill unlocked, the
// button charges over the skill's cool-down, a tap on the button itself starts the skill (the log
// names it), the skill's effect shows, and the button drains and charges again.
#include "game/combat/EnemyController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/skills/ArrowController.h"
#include "game/skills/Crystal.h"
#include "game/skills/FlashSkill.h"
#include "game/skills/HulkSkill.h"
#include "game/skills/JuggernautSkill.h"
#include "game/skills/NarutoSkill.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillUI.h"
#include "game/skills/TimedSkills.h"
#include "game/skills/WaterMan.h"
#include "game/skills/WizardSkill.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/game_scene/GameSceneTest.h"

#include <functional>
#include <string>

namespace {

using gametest::GameSceneTest;

struct SkinSkill {
    int skin;
    const char* className;
    const char* effect;
    // Checked every frame for a few seconds after the tap, until it holds.
    std::function<bool(GameSceneTest&)> shows;
    // The level fought (0-based): three sleepers, or two for the ninja, whose tour wakes them all.
    int level = 3;
};

SkillController& controller() {
    return *SkillController::Instance;
}
template <class T> T& skillOf(int skin) {
    return *dynamic_cast<T*>(controller().skills[static_cast<std::size_t>(skin)].get());
}
Level& currentLevel() {
    return *LevelManager::Main->CurrentLevel();
}
HitControllerUnit& enemyHit(int i) {
    return *currentLevel()
                .enemies[static_cast<std::size_t>(i)]
                ->gameObject()
                .getComponent<Redirector>()
                ->hitController;
}
bool anyEnemy(const std::function<bool(HitControllerUnit&)>& pred) {
    for (std::size_t i = 0; i < currentLevel().enemies.size(); ++i)
        if (pred(enemyHit(static_cast<int>(i)))) return true;
    return false;
}

const std::vector<SkinSkill>& table() {
    static const std::vector<SkinSkill> rows{
        {0, "BoxerSkill", "boxing gloves, hits add 400",
         [](GameSceneTest&) {
             return controller().boxerSkill && FighterController::Main->leftPowerUp->activeSelf();
         }},
        {1, "KillerSkill", "the next hit is a one-shot",
         [](GameSceneTest&) { return controller().useOneShot; }},
        {2, "HulkSkill", "the player grows",
         [](GameSceneTest&) { return skillOf<HulkSkill>(2).ragDoll->localScale().x > 1.4f; }},
        {3, "JuggernautSkill", "axes spin about the player",
         [](GameSceneTest&) {
             return skillOf<JuggernautSkill>(3).leftAxe->activeSelf() && controller().alwaysAttack;
         }},
        {4, "WrestlerSkill", "nothing hurts the player",
         [](GameSceneTest&) { return controller().noDamage; }},
        {5, "CyborgSkill", "the laser shines",
         [](GameSceneTest&) { return skillOf<CyborgSkill>(5).line->gameObject().activeInHierarchy(); }},
        {6, "AstronautSkill", "punches take gravity", [](GameSceneTest&) { return controller().zeroGPunch; }},
        {7, "FlashSkill", "the world slows",
         [](GameSceneTest&) { return engine::Time::timeScale() == skillOf<FlashSkill>(7).timeScale; }},
        {8, "NinjaSkill", "the player dashes to the enemies, untouchable",
         [](GameSceneTest& t) {
             engine::Vec3 me = FighterController::Main->rb->position(),
                          them = enemyHit(0).rootBody()->position();
             return controller().alwaysAttack && controller().noDamage &&
                    glm::distance(engine::Vec3(me.x, 0, me.z), engine::Vec3(them.x, 0, them.z)) < 1.5f;
         },
         1},
        {9, "NarutoSkill", "an ally joins",
         [](GameSceneTest&) { return static_cast<bool>(skillOf<NarutoSkill>(9)._red); }},
        {10, "ArrowSkill", "an arrow knocks an enemy out",
         [](GameSceneTest&) {
             return !engine::findObjectsOfType<Scripts::Skills::other::ArrowController>().empty() &&
                    anyEnemy([](HitControllerUnit& h) { return h.IsDead(); });
         }},
        {11, "ZeusSkill", "lightning knocks the enemies down",
         [](GameSceneTest&) { return anyEnemy([](HitControllerUnit& h) { return h.IsDead(); }); }},
        {12, "WizardSkill", "the magic stick and its blast",
         [](GameSceneTest&) { return skillOf<WizardSkill>(12).magicStick->activeSelf(); }},
        {13, "FreezeSkill", "crystals hold the enemies",
         [](GameSceneTest&) {
             return !engine::findObjectsOfType<Scripts::Skills::other::Crystal>().empty() &&
                    anyEnemy([](HitControllerUnit& h) { return h.IsFreezing(); });
         }},
        {14, "WaterMan", "the flood rises",
         [](GameSceneTest&) { return skillOf<WaterMan>(14).water->gameObject().activeSelf(); }},
        {15, "MusicianSkill", "the enemies dance",
         [](GameSceneTest&) {
             for (const auto& e : currentLevel().enemies)
                 if (auto* r = e->gameObject().getComponent<Redirector>();
                     r && r->enemyController->danceState != 0)
                     return true;
             return false;
         }},
    };
    return rows;
}

class SkillInFight : public GameSceneTest, public ::testing::WithParamInterface<int> {
  protected:
    float fill() {
        SkillUI& ui = *SkillUI::Instance;
        return ui.skillsF[static_cast<std::size_t>(GetParam())].fill1->fillAmount();
    }
    bool charged() { return SkillUI::Instance->canUseSkill; }
    void tapButton() { SkillUI::Instance->skillUI->getComponent<engine::Button>()->onClick.invoke(); }
    // Walks back towards the arena's middle when more than a step away (woken enemies push).
    static void keepToTheMiddle() {
        engine::Vec3 me = FighterController::Main->rb->position();
        engine::Vec3 to = FighterController::kRevivePoint - me;
        to.y = 0;
        engine::Vec3 d = glm::length(to) > 1.f ? glm::normalize(to) : engine::Vec3(0);
        engine::Input::feedGamepadStick({d.x, d.z});
    }
    // The button, emptied at real time `from`, charges over `coolDown` seconds: half full halfway,
    // full and ready at the end. `walk`: meanwhile the player keeps to the middle.
    void expectChargeOver(float coolDown, double from, bool walk) {
        auto keepToTheMiddle = [walk] {
            if (walk) SkillInFight::keepToTheMiddle();
        };
        auto at = [&](double t) {
            return runUntil(static_cast<int>(coolDown * 60) + 60, [&] {
                keepToTheMiddle();
                return engine::Time::unscaledTime() >= t - 1e-6;
            });
        };
        at(from + double(coolDown) * 0.5);
        EXPECT_NEAR(fill(), 0.5f, 0.05f) << "half charged halfway through the cool-down";
        EXPECT_FALSE(charged());
        ASSERT_TRUE(runUntil(static_cast<int>(coolDown * 60) + 30, [&] {
            keepToTheMiddle();
            return charged();
        }));
        EXPECT_NEAR(engine::Time::unscaledTime() - from, coolDown, 0.05) << "charged after the cool-down";
        EXPECT_FLOAT_EQ(fill(), 1.f);
        engine::Input::feedGamepadStick({0, 0});
    }
};

TEST_P(SkillInFight, TheChargedButtonStartsTheWornSkinsSkillThenDrainsAndRecharges) {
    const SkinSkill& row = table()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(row.className);
    engine::Prefs::setInt("SkinId", row.skin);
    engine::Prefs::setInt("SkinSkill" + std::to_string(row.skin), 1);
    // A player with defence bought up to level 9, so that the woken enemies do not push it off
    // while it waits for the button.
    engine::Prefs::setFloat("DefenceMultiple", 0.9f);
    openScene(row.level);
    ASSERT_EQ(MenuUI::Main->skinId, row.skin) << "the menu dresses the stored skin";
    LevelManager::Main->StartButton();
    LevelManager::gameState = GameState::Game;
    SkillUI::Instance->Change(true); // the first touch of the fight switches the button on
    Skill& skill = *controller().currentSkill();
    float coolDown = skill.coolDown;
    ASSERT_GT(coolDown, 0.f);
    ASSERT_FALSE(row.shows(*this)) << row.effect << " before the tap";
    expectChargeOver(coolDown, engine::Time::unscaledTime(), false);

    tapButton();
    EXPECT_TRUE(log.contains(std::string("skill started: ") + row.className));
    EXPECT_FALSE(charged());
    // The cool-down starts once the skill has reported its end (at once for an instant one).
    double rechargeFrom = -1;
    auto watchEnd = [&] {
        if (rechargeFrom < 0 && !SkillUI::Instance->waitRestart) rechargeFrom = engine::Time::unscaledTime();
    };
    watchEnd();
    EXPECT_TRUE(runUntil(240, [&] {
        watchEnd();
        return row.shows(*this);
    })) << row.effect;
    double shownAt = engine::Time::unscaledTime();
    runUntil(60, [&] {
        watchEnd();
        return engine::Time::unscaledTime() >= shownAt + 0.5;
    });
    EXPECT_LT(fill(), 0.99f) << "the button empties at once or drains while the skill lasts";
    ASSERT_TRUE(runUntil(60 * 20, [&] {
        watchEnd();
        return rechargeFrom >= 0;
    })) << "the skill ends";
    engine::Time::setTimeScale(1.f);
    expectChargeOver(coolDown, rechargeFrom, true);
}

INSTANTIATE_TEST_SUITE_P(EverySkin, SkillInFight, ::testing::Range(0, 16),
                         [](const ::testing::TestParamInfo<int>& tested) {
                             return std::string(table()[static_cast<std::size_t>(tested.param)].className);
                         });

} // namespace
