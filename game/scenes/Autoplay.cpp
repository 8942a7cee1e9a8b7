#include "game/scenes/Autoplay.h"

#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/menu/MenuUI.h"
#include "game/scenes/FightCharacters.h"
#include "game/skills/SkillUI.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"

#include <cstdio>

namespace scenes {

namespace {
bool shown(engine::GameObject* go) {
    return go && go->activeInHierarchy();
}
} // namespace

std::string AutoplayBot::summary() {
    return "autoplay: " + std::to_string(won) + " won, " + std::to_string(lost) + " lost";
}

void AutoplayBot::onDestroy() {
    release();
    engine::log::info(summary());
}

void AutoplayBot::release() {
    engine::Input::feedGamepadStick({0, 0});
    engine::Input::setScreenButton("Fire1", false);
}

Redirector* AutoplayBot::nearestOpponent() const {
    FighterController* player = FighterController::Main.get();
    Level* level = Level::current();
    if (!player || !level || !level->gameObject().activeInHierarchy()) return nullptr;
    engine::Vec3 me = player->transform().position();
    Redirector* best = nullptr;
    float bestDist = 1e9f;
    for (const auto& t : level->enemies) {
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        auto* red = t->gameObject().getComponent<Redirector>();
        if (!red || (level->type == LevelType::Command && red->idCommand == level->playerCommandId)) continue;
        engine::Transform* body = red->bodyTransform();
        if (!body || !floorAt(body->position())) continue; // flying off: not worth following
        float d = glm::length(body->position() - me);
        if (d < bestDist) {
            bestDist = d;
            best = red;
        }
    }
    return best;
}

bool AutoplayBot::floorAt(engine::Vec3 p) {
    return engine::Physics::raycast(p + engine::Vec3(0, 1, 0), -engine::math::kUp, 2.f, floorMask());
}

void AutoplayBot::fight() {
    FighterController* player = FighterController::Main.get();
    Redirector* target = nearestOpponent();
    if (!player || !target) {
        release();
        return;
    }
    engine::Vec3 me = player->transform().position();
    engine::Vec3 them = target->bodyTransform()->position();
    // Stand between the opponent and the arena's middle, so that punches drive it outwards.
    engine::Vec3 centre = FighterController::kRevivePoint;
    engine::Vec3 out = engine::math::normalizedOrZero(engine::Vec3(them.x - centre.x, 0, them.z - centre.z));
    if (glm::length(out) < 0.5f) out = engine::Vec3(0, 0, 1);
    engine::Vec3 spot = them - out * 0.9f;
    engine::Vec3 toSpot(spot.x - me.x, 0, spot.z - me.z);
    engine::Vec3 toThem(them.x - me.x, 0, them.z - me.z);
    float dist = glm::length(toThem);
    engine::Vec3 steer = glm::length(toSpot) > 0.35f ? toSpot : toThem * 0.2f;
    // On the wrong side (between the opponent and the edge): walk around it, not through it.
    engine::Vec3 fromThem(me.x - them.x, 0, me.z - them.z);
    if (glm::dot(fromThem, out) > -0.3f && dist < 1.5f) {
        engine::Vec3 side = engine::math::normalizedOrZero(glm::cross(engine::math::kUp, toThem));
        if (glm::dot(side, toSpot) < 0) side = -side;
        steer = engine::math::normalizedOrZero(toSpot) + side * 1.5f;
    }
    bool wellPlaced = glm::dot(fromThem, out) < -0.4f;
    engine::Vec3 dir = engine::math::normalizedOrZero(steer);
    float speed = glm::length(toSpot) > 0.35f ? 1.f : 0.25f;
    // Never walk off: only step where there is floor a little ahead.
    if (!floorAt(me + dir * 0.7f)) speed = 0;
    engine::Input::feedGamepadStick({dir.x * speed, dir.z * speed});
    // Punch: hold the button for a few frames and let go (the release starts the attack).
    bool close = dist < 1.6f && (wellPlaced || dist < 0.9f);
    punchPhase_ = close ? (punchPhase_ + 1) % 12 : 0;
    engine::Input::setScreenButton("Fire1", close && punchPhase_ < 4);
}

void AutoplayBot::useSkillWhenCharged() {
    SkillUI* ui = SkillUI::Instance.get();
    if (!ui || !ui->isActive || !ui->canUseSkill || shown(ui->block.get())) return;
    engine::GameObject* root = ui->skillUI.get();
    if (!shown(root)) return;
    if (auto* button = root->getComponent<engine::Button>()) button->onClick.invoke();
}

void AutoplayBot::update() {
    LevelManager* m = LevelManager::Main.get();
    ClaimUI* claim = ClaimUI::Instance.get();
    if (!m || !claim) return;
    if (shown(m->startUI.get())) {
        playedLevel_ = LevelManager::lvlCounter;
        if (screens.playButton) screens.playButton->onClick.invoke();
        return;
    }
    // Play waits for a first tap and the punch tutorial stops time until one: tap through them.
    if (MenuUI* menu = MenuUI::Main.get();
        menu && (shown(menu->tutorUI.get()) || shown(menu->tutPunch.get()))) {
        tapDown_ = !tapDown_;
        engine::Input::feedPointerButton(0, tapDown_);
        return;
    }
    if (shown(m->rateUs.get())) {
        if (screens.laterButton) screens.laterButton->onClick.invoke();
        return;
    }
    if (shown(claim->claimUI.get())) {
        release();
        if (!counted_) {
            counted_ = true;
            (claim->isWin ? won : lost) += 1;
            char line[96];
            std::snprintf(line, sizeof line, "autoplay: level %d %s after %.1f s", playedLevel_ + 1,
                          claim->isWin ? "won" : "lost", engine::Time::timeSinceLevelLoad());
            engine::log::info(line);
            engine::log::info(summary());
        }
        if (shown(claim->noThanksBut.get()) && screens.skipButton) screens.skipButton->onClick.invoke();
        return;
    }
    if (m->isLost || LevelManager::gameState != GameState::Game) {
        release();
        return;
    }
    useSkillWhenCharged();
    fight();
}

} // namespace scenes
