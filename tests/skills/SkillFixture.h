#pragma once
// The game scene at a level, with the skill button and gauge on a canvas of their own and the
// skills on the player, as the game scene puts them.
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/combat/SlowmoController.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/menu/MenuUI.h"
#include "game/menu/NewSkinChanger.h"
#include "game/menu/SkinBodyRenderer.h"
#include "game/scenes/FightCharacters.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SkillSetup.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillUI.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/game/GameScene.h"

#include <string>

class SkillTest : public tftest::GameSceneFixture<> {
  protected:
    // Loads the game scene at `level` with the binary's own builder, wearing `skin`, and presses play.
    void play(int level, int skin = 0) {
        openScene(level, 2);
        MenuUI::Main->skinId = skin;
        tftest::pressPlay();
        SkillUI::Instance->Change(true);
        frames(2);
    }
    // Reloads the scene (a level ended).
    void reload() {
        world().loadSceneNow(scenes::kGameScene);
        frames(2);
    }
    SkillUI& ui() { return *SkillUI::Instance; }
    SkillController& skills() { return *SkillController::Instance; }
    // Makes the button ready and taps it.
    void tapWhenReady() {
        ui().CompleteTimer();
        tap();
    }
    void tap() { ui().skillUI->getComponent<engine::Button>()->onClick.invoke(); }
    // A punch of the player's right hand landing on enemy i's first body part.
    bool punchEnemy(int i) {
        HitControllerUnit& h = *enemy(i).hitController;
        engine::GameObject* part = h.hitBodyParts.front().get();
        return h.TakeHit(part, part->transform().position(), {0, 0, 5}, false, &player());
    }
};
