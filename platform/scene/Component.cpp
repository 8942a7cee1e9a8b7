/*
 * Keeps a component's enabled state and its callbacks in step, and passes coroutines and delayed
 * calls on to the current World. enabled_ is what was asked for; enabledCalled_ tells whether
 * onEnable() still awaits its onDisable(), so the two callbacks alternate. gameObject_ is null
 * until the component is attached, so methods that need the object cannot be used in a
 * constructor.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"

#include "platform/scene/Coroutine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awake only the wish is stored. awoken_ is tested first, so this works even while
    // gameObject_ is null.
    if (!awoken_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (enabled && !enabledCalled_) runEnable();
    if (!enabled && enabledCalled_) runDisable();
}

bool Component::isActiveAndEnabled() const {
    // destroyQueued_ is not asked here: a component queued for destruction can still count as
    // active while isBeingDestroyed() already says true.
    return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

bool Component::isBeingDestroyed() const {
    return destroyQueued_ || destroyed_ || gameObject_->isBeingDestroyed();
}

void Component::runEnable() {
    // Set before the callback, so that a setEnabled(false) made inside onEnable() finds it and
    // runs onDisable().
    enabledCalled_ = true;
    onEnable();
    if (!started_) World::current().scheduleStart(*this);
}

void Component::runDisable() {
    enabledCalled_ = false;
    onDisable();
}

Coroutine Component::startCoroutine(Task<void> task) {
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        log::warning("Routine not started: '" + gameObject_->name() + "' is inactive");
        // The task is dropped without having run, since tasks begin suspended; the empty Coroutine
        // answers false to isRunning().
        return {};
    }
    return World::current().scheduler().start(std::move(task), Ref<Component>(this), true, {});
}

void Component::stopAllCoroutines() {
    World::current().scheduler().stopOwnedBy(this);
}

void Component::invoke(const std::string& name, float delaySeconds, std::function<void()> call) {
    World::current().addTimer(Ref<Component>(this), name, delaySeconds, 0.f, std::move(call));
}

void Component::invokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
    World::current().addTimer(Ref<Component>(this), name, delaySeconds, repeatSeconds, std::move(call));
}

void Component::cancelInvoke(const std::string& name) {
    World::current().cancelTimers(this, &name);
}
void Component::cancelInvoke() {
    World::current().cancelTimers(this, nullptr);
}
bool Component::isInvoking(const std::string& name) const {
    return World::current().hasTimer(this, name);
}

} // namespace engine
