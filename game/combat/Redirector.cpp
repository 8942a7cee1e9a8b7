/*
 * Gives access to a character's parts, sets its outline and skin, and detects a broken physics
 * state. The parts are found by child index, so the order of children in the hierarchy must not
 * change. start() caches head and body for later use.
 */
#include "game/combat/Redirector.h"

#include "game/combat/FightReferee.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/StickFigureRenderer.h"
#include "platform/scene/GameObject.h"

void Redirector::start() {
    head = headPoint();
    body = bodyTransform();
    if (IsNarutoSkill)
        if (FightReferee* referee = FightReferee::current(); referee && referee->HasLevel())
            idCommand = referee->PlayerCommandId();
}

engine::Transform* Redirector::bodyTransform() const {
    return transform().child(1);
}

engine::Transform* Redirector::hip() const {
    // Falls back to a fresh lookup, so hip() also works before start() has filled body.
    engine::Transform* b = body ? body.get() : bodyTransform();
    if (!b) return nullptr;
    engine::Transform* holder = b->child(0);
    return holder ? holder->child(0) : nullptr;
}

engine::Transform* Redirector::headPoint() const {
    engine::Transform* c0 = transform().child(0);
    return c0 ? c0->child(3) : nullptr;
}

void Redirector::Outline(int layer) {
    outlineLayer = layer;
    engine::StickFigureRenderer* m = mesh.get();
    if (!m) return;
    // A layer outside the list keeps the previous colour, but the thicker width still applies.
    if (layer >= 0 && layer < static_cast<int>(outlineMaterials.size()))
        m->outlineColor = outlineMaterials[static_cast<std::size_t>(layer)];
    m->outlineWidth = 0.045f; // a team outline is thicker than the plain one
}

void Redirector::ChangeSkin() {
    if (skinChanger) skinChanger(*this);
    // Set after the skin changer has run, so this value is the one that stays.
    if (engine::StickFigureRenderer* m = mesh.get()) m->stencil = 8;
}

void Redirector::collectBodies() const {
    bodies_.clear();
    for (engine::Rigidbody* rb : gameObject().getComponentsInChildren<engine::Rigidbody>(true))
        bodies_.emplace_back(rb);
    bodiesCollected_ = true;
}

// Collects the bodies on first use and keeps the list, so bodies added later are not checked. One
// body frozen by an error, or a non-finite hip position, is enough for true.
bool Redirector::hasNonFiniteState() const {
    if (!bodiesCollected_) collectBodies();
    for (const auto& r : bodies_) {
        engine::Rigidbody* rb = r.get();
        if (rb && rb->isFrozenByError()) return true;
    }
    engine::Transform* h = hip();
    return h && !engine::math::isFinite(h->position());
}

void Redirector::reportNonFinite() {
    // Warns once per character, so repeated calls do not flood the log.
    if (reported_) return;
    reported_ = true;
    engine::log::warning("Character '" + gameObject().name() +
                         "' has a non-finite body state and leaves the fight");
}
