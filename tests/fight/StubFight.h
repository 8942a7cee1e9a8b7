/*
 * Builds a small fight scene in the current world and hands back pointers for tests to steer it
 * by. makeFlow turns a list of LevelSetup into menu, claim panel, level manager, player and
 * levels, calling makeCharacter for every fighter, and wires them together before any component
 * wakes. A test then changes the scene, for instance with drop, and reads the results through
 * Flow. The world owns all the objects, so a Flow is good only as long as that world's contents.
 * StubFlowTest supplies the engine, which must exist before makeFlow is called.
 */
#pragma once
// A level flow without bodies or animation: characters are bare hierarchies with the parts the
// flow reads (root, look-at point, body, hip), so that teams, targets, falls, revives, wins and
// the reward screen can be driven by moving hips and calling the flow directly.
#include "adapters/AdsManager.h"
#include "game/combat/EnemyController.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RouletteUI.h"
#include "game/menu/MenuUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/GameScene.h"

#include <vector>

namespace stubfight {

// Root (Redirector) → child 0 "Look" with 4 children (child 3 is the look-at point),
// child 1 "Body" (controller, hit controller) → child 0 "Holder" → child 0 "Hips".
inline Redirector& makeCharacter(const std::string& name, engine::Vec3 at, bool player,
                                 engine::Transform* parent) {
    engine::GameObject& root = engine::GameObject::create(name, parent);
    root.transform().setPosition(at);
    engine::GameObject& look = engine::GameObject::create("Look", &root.transform());
    // All four are needed for child(3) to exist; the first three only hold their places. The
    // look-at point ends up 1.6 above the root.
    for (int i = 0; i < 4; ++i)
        engine::GameObject::create("P" + std::to_string(i), &look.transform());
    look.transform().child(3)->setLocalPosition({0, 1.6f, 0});
    engine::GameObject& body = engine::GameObject::create("Body", &root.transform());
    engine::GameObject& holder = engine::GameObject::create("Holder", &body.transform());
    engine::GameObject& hips = engine::GameObject::create("Hips", &holder.transform());
    hips.transform().setLocalPosition({0, 0.95f, 0});
    // The redirector is the hub: it points to the hit controller and to one of the two fighter
    // controllers, leaving the other unset, which tells player from enemy. Child order and these
    // links both matter to code that walks the hierarchy.
    Redirector& red = root.addComponent<Redirector>();
    HitControllerUnit& hit = body.addComponent<HitControllerUnit>();
    hit.isPlayer = player;
    hit.reportsDeeds = player;
    red.hitController = &hit;
    if (player) {
        body.setTag("Player");
        FighterController& f = body.addComponent<FighterController>();
        // The player's controller also needs the link back to its redirector; for an enemy only
        // the forward link is set here.
        f.redirector = &red;
        red.fighterController = &f;
    } else {
        body.setTag("Enemy");
        EnemyController& e = body.addComponent<EnemyController>();
        red.enemyController = &e;
    }
    return red;
}

// Sets the world position, unlike the local one used in building, so the hips land at y = -3
// wherever the character stands. Nothing else is told: the fall counts when the flow next reads
// the hip.
inline void drop(Redirector& r) {
    r.hip()->setPosition({0, -3, 0});
}

// The defaults give one simple level with a single team of two enemies.
struct LevelSetup {
    LevelType type = LevelType::Simple;
    // One entry per team, and its index becomes the team's idCommand: {2, 3} makes teams 0 and 1
    // with five enemies in all.
    std::vector<int> teamSizes{2};
    int playerCommandId = 0;
    int moneyPerKill = 10;
};

// The flow objects of the game scene, wired as the scene builder wires them.
struct Flow {
    // Plain pointers that own nothing.
    LevelManager* manager = nullptr;
    ClaimUI* claim = nullptr;
    MenuUI* menu = nullptr;
    Redirector* player = nullptr;
    std::vector<Level*> levels;
    // Indexed by team, then member; enemies of later levels are reached through levels.
    std::vector<std::vector<Redirector*>> teams; // of the first level
    engine::GameObject* reviveWindow = nullptr;
    engine::GameObject* rateUs = nullptr;
    engine::Image* fill = nullptr;
};

inline Flow makeFlow(const std::vector<LevelSetup>& setups) {
    Flow f;
    // Components added from here on wake at endAwakeBatch, so none of them sees a reference that
    // is still null. New objects and links belong between the two calls.
    engine::World::current().beginAwakeBatch();
    engine::GameObject& menuGo = engine::GameObject::create("Menu");
    f.menu = &menuGo.addComponent<MenuUI>();
    engine::GameObject& claimGo = engine::GameObject::create("Claim");
    f.claim = &claimGo.addComponent<ClaimUI>();
    engine::GameObject& panel = engine::GameObject::create("ClaimPanel", &claimGo.transform());
    f.claim->claimUI = &panel;
    f.claim->winUI = &engine::GameObject::create("Win", &panel.transform());
    f.claim->loseUI = &engine::GameObject::create("Lose", &panel.transform());
    f.claim->noThanksBut = &engine::GameObject::create("NoThanks", &panel.transform());
    engine::GameObject& wheel = engine::GameObject::create("Wheel", &panel.transform());
    RouletteUI& roulette = wheel.addComponent<RouletteUI>();
    roulette.spin = &wheel.transform();
    // The wheel does not turn by itself, so the multiple it shows does not depend on how many
    // frames a test runs.
    roulette.speed = 0;
    roulette.multiplesSections = {2, 3, 2, 5, 2, 3, 2, 4};
    f.claim->roulette = &roulette;
    f.claim->levelMoneyText =
        &engine::GameObject::create("LevelMoney", &panel.transform()).addComponent<engine::Text>();
    f.claim->claimMoneyText =
        &engine::GameObject::create("ClaimMoney", &panel.transform()).addComponent<engine::Text>();
    // Switching the panel off hides everything under it. The no-thanks button is also switched off
    // itself, so showing the panel does not bring it up.
    panel.setActive(false);
    f.claim->noThanksBut->setActive(false);

    engine::GameObject& lm = engine::GameObject::create("LevelManager");
    f.manager = &lm.addComponent<LevelManager>();
    f.reviveWindow = &engine::GameObject::create("ReviveWindow");
    f.fill = &engine::GameObject::create("Fill", &f.reviveWindow->transform()).addComponent<engine::Image>();
    f.reviveWindow->setActive(false);
    f.rateUs = &engine::GameObject::create("RateUs");
    f.rateUs->setActive(false);
    f.manager->receiveWindow = f.reviveWindow;
    f.manager->fillReceive = f.fill;
    f.manager->rateUs = f.rateUs;
    f.manager->startUI = &engine::GameObject::create("StartUI");
    f.manager->midPlatform = &engine::GameObject::create("Mid");
    f.manager->largePlatform = &engine::GameObject::create("Large");

    // The player has no parent, so switching levels on or off leaves it alone. It stands at z = 1,
    // facing the row of enemies at z = 4.
    f.player = &makeCharacter("Player", {0, 0, 1}, true, nullptr);
    for (std::size_t li = 0; li < setups.size(); ++li) {
        const LevelSetup& s = setups[li];
        // Names count from 1 and indices from 0: levels[0] is "Level1".
        engine::GameObject& lg = engine::GameObject::create("Level" + std::to_string(li + 1));
        Level& level = lg.addComponent<Level>();
        level.type = s.type;
        level.playerCommandId = s.playerCommandId;
        level.moneyPerKill = s.moneyPerKill;
        // Runs on across the teams of a level so that no two of its enemies share a spot: sizes
        // {2, 1} put E0_0, E0_1 and E1_0 at x = -1, 0 and 1.
        int n = 0;
        for (std::size_t t = 0; t < s.teamSizes.size(); ++t) {
            EnemiesCommand team;
            std::vector<Redirector*> members;
            for (int m = 0; m < s.teamSizes[t]; ++m, ++n) {
                Redirector& r = makeCharacter("E" + std::to_string(t) + "_" + std::to_string(m),
                                              {static_cast<float>(n) - 1.f, 0, 4}, false, &lg.transform());
                r.idCommand = static_cast<int>(t);
                // Each enemy is listed twice, under its team and in the level's flat list, and the
                // two must agree.
                team.controllers.emplace_back(&r);
                level.enemies.emplace_back(&r.transform());
                members.push_back(&r);
            }
            // push_back copies the team, so it is added only once its members are in.
            level.enemiesControls.push_back(team);
            if (li == 0) f.teams.push_back(members);
        }
        // Every level starts inactive with its enemies beneath it, the first one included.
        lg.setActive(false);
        // The manager's list and the returned one keep the order of setups, so an index means the
        // same level in both.
        f.manager->levels.emplace_back(&level);
        f.levels.push_back(&level);
    }
    engine::World::current().endAwakeBatch();
    return f;
}

// A case on a stub flow (on its own engine, so as a fresh launch), with breaks of half a second.
class StubFlowTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set for each case before it builds a flow; at 60 frames a second such a break lasts
        // about 30 frames.
        AdsManager::setBreakSeconds(0.5, 0.5);
    }
};

} // namespace stubfight
