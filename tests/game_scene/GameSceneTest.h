#pragma once
// The game scene as `./play` builds it, headless, with advertisement breaks cut to half a second.
#include "adapters/AdsManager.h"
#include "game/combat/FighterController.h"
#include "game/combat/Redirector.h"
#include "game/combat/SlowmoController.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/menu/MenuUI.h"
#include "game/scenes/GameScenes.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "tests/support/game/GameScene.h"

namespace gametest {

class GameSceneTest : public tftest::GameSceneFixture<> {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        AdsManager::setBreakSeconds(0.5, 0.5);
    }
};

} // namespace gametest
