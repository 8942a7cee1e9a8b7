#include "game/skills/WaterMan.h"

#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/skills/SkillWait.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace {
// Floats a fighter, knocked out and unable to get up (true), or lets it fall again, knocked out
// once more and free to get up later (false): what the flood's volume does on entering and leaving.
void setAfloat(HitControllerUnit& h, bool afloat) {
    h.Zero(!afloat);
    h.canRevive = !afloat;
    h.Die();
}
} // namespace

void WaterMan::StartSkill(Callback callback) {
    if (callback) callback(true, time);
    if (engine::Transform* w = water.get()) w->gameObject().setActive(true);
    _enabled = true;
    // In versus the flood holds the user's opponents for as long as it is up: a knocked-out
    // versus fighter gives up its body's collider, so the volume could not keep it.
    std::vector<engine::Ref<HitControllerUnit>> afloat;
    if (actor().versus())
        for (const engine::Ref<engine::Transform>& root : actor().targets())
            if (Redirector* r = root ? root->gameObject().getComponent<Redirector>() : nullptr)
                if (HitControllerUnit* h = r->hitController.get()) {
                    setAfloat(*h, true);
                    afloat.emplace_back(h);
                }
    engine::startFree(run(this, std::move(afloat), time));
}

engine::Task<> WaterMan::run(engine::Ref<WaterMan> self, std::vector<engine::Ref<HitControllerUnit>> afloat,
                             float d) {
    co_await waitSkillSeconds(d);
    if (WaterMan* w = self.get()) w->_enabled = false;
    for (const engine::Ref<HitControllerUnit>& unit : afloat)
        if (HitControllerUnit* h = unit.get()) setAfloat(*h, false);
}

void WaterMan::update() {
    engine::Transform* w = water.get();
    if (!w) return;
    // A frame of 0.02 seconds at speed 2 covers 0.04 of the remaining way; the clamp stops a long
    // frame from overshooting.
    float a = engine::math::clamp01(engine::Time::deltaTime() * speed);
    if (_enabled) {
        w->setPosition(glm::mix(w->position(), kRaised, a));
    } else if (w->gameObject().activeSelf()) {
        w->setPosition(glm::mix(w->position(), kSunk, a));
        // Each step covers only part of the rest, so -200 is approached ever more slowly; one
        // metre short counts as sunk.
        if (w->position().y <= -199.f) w->gameObject().setActive(false);
    }
}
