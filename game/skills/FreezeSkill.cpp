/*
 * Freezes the actor's targets together and thaws them through one shared event. StartSkill hands
 * that event to each unit it freezes and places a crystal there, then a free-running task waits
 * out the duration and invokes the event.
 */
#include "game/skills/FreezeSkill.h"

#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/skills/Crystal.h"
#include "game/skills/SkillTargets.h"
#include "game/skills/SkillWait.h"
#include "platform/scene/GameObject.h"

void FreezeSkill::StartSkill(Callback callback) {
    // Reported before any target is looked at, so the activation counts as running even when
    // nothing can be frozen.
    if (callback) callback(true, duration);
    // The chain of unfreezes; each entry holds its unit weakly, so units gone by the end are skipped.
    auto chain = std::make_shared<engine::Event<>>();
    chain->subscribe([] {});
    for (const engine::Ref<engine::Transform>& root : actor().targets()) {
        engine::Transform* r = root.get();
        Redirector* red = r ? r->gameObject().getComponent<Redirector>() : nullptr;
        HitControllerUnit* h = red ? red->hitController.get() : nullptr;
        if (!h) continue;
        h->Freeze(*chain);
        engine::GameObject* c = crystal.instantiate(h->transform().position() - engine::Vec3(0, 2.5f, 0),
                                                    engine::math::identity());
        if (auto* cr = c ? c->getComponent<Scripts::Skills::other::Crystal>() : nullptr)
            cr->Init(h->OnDeFreeze());
    }
    // The task is static and shares ownership of the event, so the thaw does not need this
    // component to exist any more.
    engine::startFree(thaw(chain, duration));
}

engine::Task<> FreezeSkill::thaw(std::shared_ptr<engine::Event<>> chain, float d) {
    co_await waitSkillSeconds(d);
    chain->invoke();
}
