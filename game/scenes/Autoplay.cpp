#include "game/scenes/Autoplay.h"

#include "adapters/AdsManager.h"
#include "game/combat/Barrel.h"
#include "game/combat/DieTrigger.h"
#include "game/combat/EnemyController.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/combat/WaterPlayer.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/menu/MenuUI.h"
#include "game/scenes/FightCharacters.h"
#include "game/skills/SkillUI.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/DownwardRays.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace scenes {

namespace {

using engine::Vec3;

// The bot's clock, in seconds since the level loaded. Its waits are a few seconds inside one
// level, which a float holds to far better than a frame.
float levelSeconds() {
    return static_cast<float>(engine::Time::timeSinceLevelLoad());
}

bool shown(engine::GameObject* go) {
    return go && go->activeInHierarchy();
}

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

// The opponents of the player still in the level (team mates of a Command level excluded).
std::vector<Redirector*> opponents(Level& level) {
    std::vector<Redirector*> out;
    for (const auto& t : level.enemies) {
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        auto* red = t->gameObject().getComponent<Redirector>();
        if (!red || !red->enemyController || !red->bodyTransform()) continue;
        if (level.type == LevelType::Command && red->idCommand == level.playerCommandId) continue;
        out.push_back(red);
    }
    return out;
}

bool isAwake(Redirector& r) {
    EnemyController* e = r.enemyController.get();
    return e && (e->initialized() || e->target);
}

// The floor's rays for probes at most `radius` from p (sideways).
engine::DownwardRays floorRaysAround(Vec3 p, float radius) {
    constexpr float kProbeTop = 1.f, kProbeLength = 2.5f;
    return engine::DownwardRays(Vec3(p.x - radius, kProbeTop, p.z - radius),
                                Vec3(p.x + radius, kProbeTop, p.z + radius), kProbeLength, floorMask());
}

bool clickable(const engine::Ref<engine::GameObject>& go) {
    engine::GameObject* g = go.get();
    if (!shown(g)) return false;
    auto* b = g->getComponent<engine::Button>();
    return b && b->interactable;
}

void click(const engine::Ref<engine::GameObject>& go) {
    if (auto* b = go->getComponent<engine::Button>()) b->onClick.invoke();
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
    engine::Input::setScreenButton("Fire3", false);
}

// ------------------------------------------------------------------------------------ the menu

bool AutoplayBot::shop(MenuUI& menu) {
    if (AdsManager::showing() != AdsManager::Kind::None) return true; // the boost's advertisement
    // The cheaper upgrade that is not maxed, while the money lasts (one purchase a frame).
    bool powerOpen = menu.upgrade < 1.f - 1e-4f, defenceOpen = menu.defenceUpgrade < 1.f - 1e-4f;
    bool powerCheaper = powerOpen && (!defenceOpen || menu.needMoney <= menu.needMoneyDefence);
    const engine::Ref<engine::GameObject>& button = powerCheaper ? menu.powerUpObj : menu.defenceUpObj;
    int price = powerCheaper ? menu.needMoney : menu.needMoneyDefence;
    if ((powerOpen || defenceOpen) && menu.Money() >= price && clickable(button)) {
        click(button);
        return true;
    }
    // The punch boost, whenever it is on offer.
    if (!boostAsked_ && engine::Prefs::getInt("PunchCount", 0) <= 0 && clickable(menu.punchButton)) {
        boostAsked_ = true;
        click(menu.punchButton);
        return true;
    }
    return false;
}

// ----------------------------------------------------------------------------------- the arena

void AutoplayBot::collectHazards() {
    hazards_.clear();
    Level* level = Level::current();
    if (!level) return;
    auto addBox = [&](engine::GameObject& go) {
        if (auto* box = go.getComponent<engine::BoxCollider>())
            hazards_.push_back({go.transform().position(), box->size() * 0.5f + Vec3(0.35f, 0, 0.35f)});
    };
    for (DieTrigger* d : level->gameObject().getComponentsInChildren<DieTrigger>())
        addBox(d->gameObject());
    for (WaterPlayer* w : level->gameObject().getComponentsInChildren<WaterPlayer>())
        addBox(w->gameObject());
    // A barrel goes off when a bone touches it, the player's own included: walk round it.
    for (Barrel* b : level->gameObject().getComponentsInChildren<Barrel>())
        hazards_.push_back({b->transform().position(), Vec3(0.7f, 5, 0.7f)});
}

bool AutoplayBot::safeFloorAt(Vec3 p, const engine::DownwardRays& floor) const {
    for (const auto& [centre, half] : hazards_)
        if (std::abs(p.x - centre.x) < half.x && std::abs(p.z - centre.z) < half.z) return false;
    return floor.hits(Vec3(p.x, 1.f, p.z));
}

// The nearest unsafe point on 16 rays out from p, sampled every 0.2 m up to 8 m (the earlier ray
// wins a tie). Searched ring by ring outwards, so that no ray is walked past the nearest edge found.
AutoplayBot::Edge AutoplayBot::nearestEdge(Vec3 p) const {
    constexpr int kDirections = 16;
    static const std::array<Vec3, kDirections> directions = [] {
        std::array<Vec3, kDirections> out;
        for (int i = 0; i < kDirections; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / kDirections;
            out[i] = Vec3(std::sin(a), 0, std::cos(a));
        }
        return out;
    }();
    // The sample distances as a sum of 0.2 m steps, each exactly as earlier searches added them.
    static const std::vector<float> rings = [] {
        std::vector<float> out;
        for (float r = 0.2f; r < 8.f; r += 0.2f)
            out.push_back(r);
        return out;
    }();
    const engine::DownwardRays floor = floorRaysAround(p, 8.f);
    for (float r : rings)
        for (const Vec3& dir : directions)
            if (!safeFloorAt(p + dir * r, floor)) return {r, dir};
    return {};
}

Redirector* AutoplayBot::chooseTarget() {
    FighterController* player = FighterController::Main.get();
    Level* level = Level::current();
    if (!player || !level || !level->gameObject().activeInHierarchy()) return nullptr;
    Vec3 me = player->transform().position();
    std::vector<Redirector*> all = opponents(*level);
    // Not worth following: flying off the arena already.
    Vec3 low(1e30f), high(-1e30f);
    for (Redirector* r : all) {
        low = glm::min(low, r->bodyTransform()->position() + Vec3(0, 1, 0));
        high = glm::max(high, r->bodyTransform()->position() + Vec3(0, 1, 0));
    }
    const engine::DownwardRays floor(low, high, 2.5f, floorMask());
    std::erase_if(all,
                  [&](Redirector* r) { return !floor.hits(r->bodyTransform()->position() + Vec3(0, 1, 0)); });
    bool anyAwake = std::any_of(all.begin(), all.end(), [](Redirector* r) { return isAwake(*r); });
    std::erase_if(all, [&](Redirector* r) { return isAwake(*r) != anyAwake; });
    std::sort(all.begin(), all.end(), [&](Redirector* a, Redirector* b) {
        return glm::length(flat(a->bodyTransform()->position() - me)) <
               glm::length(flat(b->bodyTransform()->position() - me));
    });
    if (all.empty()) return nullptr;
    return approach_ == 2 && all.size() > 1 ? all[1] : all[0];
}

void AutoplayBot::fight() {
    FighterController* player = FighterController::Main.get();
    HitControllerUnit* myHit = player ? player->hitController.get() : nullptr;
    if (!hazardsKnown_ || engine::Time::frameCount() % 60 == 0) {
        collectHazards();
        hazardsKnown_ = true;
    }
    Redirector* target = chooseTarget();
    if (!player || !target || (myHit && myHit->IsDead())) {
        release();
        return;
    }
    Vec3 me = flat(player->transform().position());
    Vec3 them = flat(target->bodyTransform()->position());
    // How long the target has been down: one that stays down (a body still tumbling never stands
    // up) is shoved towards its edge instead of waited for.
    bool down = target->hitController && target->hitController->IsDead();
    float now = levelSeconds();
    if (!down)
        downSince_.erase(target);
    else if (!downSince_.count(target))
        downSince_[target] = now;
    bool stuckDown = down && now - downSince_[target] > kShoveAfter;
    if (down) them = flat(target->hip()->position());
    // The edges move only as things fall: look again every few frames.
    if (--edgeTimer_ <= 0 || edgeOf_ != target) {
        myEdge_ = nearestEdge(me);
        theirEdge_ = nearestEdge(them);
        edgeOf_ = target;
        edgeTimer_ = 8;
    }
    Vec3 toThem = them - me;
    float dist = glm::length(toThem);
    bool sleeping = !isAwake(*target);

    // Where to stand: in front of a sleeper (its head is in reach from there); else on the side
    // away from the opponent's nearest edge, so that the punches drive it over.
    Vec3 out = theirEdge_.direction;
    Vec3 spot;
    float reach;
    if (sleeping) {
        Vec3 front = engine::math::normalizedOrZero(flat(target->bodyTransform()->forward()));
        spot = them + front * 0.75f;
        out = -front;
        reach = 0.95f;
    } else if (stuckDown || (approach_ == 1 && down)) {
        // Down and not getting up: shove the body towards its edge with the legs.
        spot = them + out * 0.3f;
        reach = 0.f;
    } else if (approach_ == 1) {
        spot = them - engine::math::normalizedOrZero(toThem) * 0.75f;
        out = engine::math::normalizedOrZero(toThem);
        reach = 1.4f;
    } else {
        spot = them - out * 0.8f;
        reach = 1.4f;
    }
    // A spot in a hazard (a barrel, water, a death zone) or off the floor: the nearest safe one
    // around the target instead.
    if (const engine::DownwardRays nearThem = floorRaysAround(them, 1.f); !safeFloorAt(spot, nearThem)) {
        Vec3 offset = spot - them;
        for (float turn : {0.6f, -0.6f, 1.2f, -1.2f, 1.9f, -1.9f, 3.1416f}) {
            Vec3 o(offset.x * std::cos(turn) - offset.z * std::sin(turn), 0,
                   offset.x * std::sin(turn) + offset.z * std::cos(turn));
            if (safeFloorAt(them + o, nearThem)) {
                spot = them + o;
                out = -engine::math::normalizedOrZero(o);
                break;
            }
        }
    }
    Vec3 toSpot = spot - me;
    Vec3 fromThem = me - them;
    bool wellPlaced = glm::dot(engine::math::normalizedOrZero(fromThem), out) < -0.5f;
    Vec3 steer = glm::length(toSpot) > 0.3f ? toSpot : toThem * 0.2f;
    // Chest to chest a punch has no room to swing, and two fighters that stand there push each
    // other about: step back to striking distance, faster than an opponent that follows.
    const bool tooClose = !sleeping && !down && dist < 0.85f;
    if (tooClose) steer = -toThem;
    // On the wrong side of it: walk round it, not through it.
    if (!tooClose && !wellPlaced && dist < 1.6f) {
        Vec3 side = engine::math::normalizedOrZero(glm::cross(engine::math::kUp, toThem));
        if (glm::dot(side, toSpot) < 0) side = -side;
        steer = engine::math::normalizedOrZero(toSpot) + side * 1.5f;
    }
    Vec3 dir = engine::math::normalizedOrZero(steer);
    // Keep off the own edge: no step towards it when close, a step back when very close.
    if (myEdge_.distance < 1.1f) {
        Vec3 e = myEdge_.direction;
        dir -= e * std::max(0.f, glm::dot(dir, e));
        // Headed straight at it (a barrel or water between the bot and its spot): go round along
        // it instead of standing still.
        if (glm::length(dir) < 0.3f) {
            Vec3 along = glm::cross(engine::math::kUp, e);
            dir = glm::dot(along, toSpot) < 0 ? -along : along;
        }
        if (myEdge_.distance < 0.7f) dir -= e;
        dir = engine::math::normalizedOrZero(dir);
    }
    float speed = tooClose || glm::length(toSpot) > 0.3f ? 1.f : 0.25f;
    if (const engine::DownwardRays nearMe = floorRaysAround(me, 0.7f);
        !safeFloorAt(me + dir * 0.6f, nearMe)) {
        // Try the nearest safe heading instead of standing still.
        speed = 0;
        for (float turn : {0.6f, -0.6f, 1.2f, -1.2f, 2.f, -2.f}) {
            Vec3 d(dir.x * std::cos(turn) - dir.z * std::sin(turn), 0,
                   dir.x * std::sin(turn) + dir.z * std::cos(turn));
            if (safeFloorAt(me + d * 0.6f, nearMe)) {
                dir = d;
                speed = 0.6f;
                break;
            }
        }
    }
    engine::Input::feedGamepadStick({dir.x * speed, dir.z * speed});
    // Run to far opponents, never near an edge.
    bool run = dist > 4.f && myEdge_.distance > 1.5f && !sleeping;
    engine::Input::setScreenButton("Fire3", run);
    // Punch: hold the button for a few frames and let go (the release starts the attack).
    bool close = !run && dist < reach && (wellPlaced || dist < 0.9f || approach_ == 1);
    punchPhase_ = close ? (punchPhase_ + 1) % 12 : 0;
    engine::Input::setScreenButton("Fire1", close && punchPhase_ < 4);
    useSkillWhenCharged();
}

void AutoplayBot::useSkillWhenCharged() {
    SkillUI* ui = SkillUI::Instance.get();
    if (!ui || !ui->isActive || !ui->canUseSkill || shown(ui->block.get())) return;
    engine::GameObject* root = ui->skillUI.get();
    if (!shown(root)) return;
    if (auto* button = root->getComponent<engine::Button>()) button->onClick.invoke();
}

// ------------------------------------------------------------------------------------ progress

void AutoplayBot::watchProgress() {
    Level* level = Level::current();
    if (!level) return;
    // What counts as progress: an opponent gone, woken or knocked down, or a punch landed.
    int left = 0, woken = 0, down = 0;
    for (Redirector* r : opponents(*level)) {
        ++left;
        woken += isAwake(*r) ? 1 : 0;
        down += r->hitController && r->hitController->IsDead() ? 1 : 0;
    }
    char state[96];
    std::snprintf(state, sizeof state, "%d/%d/%d/%.0f", left, woken, down,
                  double(FighterController::force.value()));
    float now = levelSeconds();
    if (state != lastState_) {
        lastState_ = state;
        lastProgress_ = lastApproachChange_ = now;
        return;
    }
    if (now - lastProgress_ >= kStallAfter) {
        endStall();
        return;
    }
    if (now - lastApproachChange_ >= kChangeApproachAfter) {
        approach_ = (approach_ + 1) % 3;
        lastApproachChange_ = now;
        char line[96];
        std::snprintf(line, sizeof line, "autoplay: no progress for %.0f s, changing approach",
                      double(now - lastProgress_));
        engine::log::info(line);
    }
}

void AutoplayBot::endStall() {
    if (stalled_) return;
    stalled_ = true;
    release();
    // The attempt ends as a loss: the player steps off, and no revive is taken.
    if (LevelManager* m = LevelManager::Main.get()) m->KillPlayer();
}

void AutoplayBot::update() {
    LevelManager* m = LevelManager::Main.get();
    ClaimUI* claim = ClaimUI::Instance.get();
    if (!m || !claim) return;
    if (shown(m->startUI.get())) {
        playedLevel_ = LevelManager::lvlCounter;
        MenuUI* menu = MenuUI::Main.get();
        if (menu && shop(*menu)) return;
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
                          claim->isWin ? "won" : (stalled_ ? "stalled" : "lost"),
                          engine::Time::timeSinceLevelLoad());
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
    watchProgress();
    if (!stalled_) fight();
}

} // namespace scenes
