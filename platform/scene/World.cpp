/*
 * Keeps the live objects and components and drives them through each frame. tick() advances the
 * clock, then runs starts, fixed steps, updates, routines, timers and late updates, with the phase
 * hooks in between. Destruction happens in two stages: destroyTree() and processDestroyQueue() run
 * the callbacks and set destroyed_, and compact() frees the memory later, so loops over the lists
 * must skip destroyed entries. Scene loads requested during a frame wait until its destroy queue
 * is empty and compacted. Lists that callbacks may extend are walked by index or moved out first.
 */
#include "platform/scene/World.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <algorithm>

namespace engine {

World::World() {
    // The engine that owns this world shuts it down first: objects go while every service is there.
    Engine::current().shuttingDown().subscribe([this] { reset(); });
}

World& World::current() {
    return Engine::current().get<World>();
}

// ---------------------------------------------------------------- objects

GameObject& World::createObject(std::string name, Transform* parent) {
    // Growing the list moves only the owning pointers, so references to existing objects stay
    // valid.
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    GameObject& go = *objects_.back();
    go.inWorld_ = true;
    if (parent) {
        go.transform_.parent_ = parent; // a new transform's world pose is stale already
        parent->children_.push_back(&go.transform_);
    }
    go.activeInHierarchy_ = parent ? parent->gameObject().activeInHierarchy_ : true;
    return go;
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
    // Objects that fn creates are not visited, as the count is taken beforehand. The second bound
    // covers a list that shrinks meanwhile.
    const std::size_t n = objects_.size();
    for (std::size_t i = 0; i < n && i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go && !go->destroyed_) fn(*go);
    }
}

std::size_t World::objectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o && !o->destroyed_; }));
}

// Counts live roots in creation order. A child, a destroyed object or one not in the list gives
// -1.
int World::rootIndex(const GameObject& target) const {
    int index = 0;
    for (const auto& o : objects_) {
        if (!o || o->destroyed_ || o->transform_.parent_) continue;
        if (o.get() == &target) return index;
        ++index;
    }
    return -1;
}

void World::registerComponent(Component& c) {
    // This pointer does not own the component; compact() must drop it before the component is
    // freed.
    components_.push_back(&c);
}

void World::scheduleStart(Component& c) {
    pendingStart_.emplace_back(&c);
}

void World::queueAwake(GameObject& go) {
    pendingAwake_.emplace_back(&go);
}

// Only the outermost call awakens: from depth 2 the first call returns at 1, and the second
// reaches 0 and drains the list. Objects inactive at that moment are dropped from the list without
// being awoken.
void World::endAwakeBatch() {
    TF_ASSERT(batchDepth_ > 0, "endAwakeBatch without its beginAwakeBatch");
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Awakening may create more objects; those are awoken in turn.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i)
        if (GameObject* go = pendingAwake_[i].get(); go && go->activeInHierarchy_) go->awakenComponents();
    pendingAwake_.clear();
}

void World::queueDestroy(GameObject& go, float delay) {
    if (delay > 0) {
        Ref<GameObject> target(&go);
        // The timer has no owner, so cancelTimers() cannot reach it, and it counts scaled time. It
        // fires before the frame's destroy queue is processed, so the object goes in that same
        // frame.
        addTimer(nullptr, "", delay, 0, [this, target] {
            if (GameObject* g = target.get()) queueDestroy(*g, 0);
        });
        return;
    }
    if (go.destroyQueued_) return;
    go.destroyQueued_ = true;
    destroyObjects_.emplace_back(&go);
}

void World::queueDestroy(Component& c, float delay) {
    if (delay > 0) {
        Ref<Component> target(&c);
        addTimer(nullptr, "", delay, 0, [this, target] {
            if (Component* t = target.get()) queueDestroy(*t, 0);
        });
        return;
    }
    if (c.destroyQueued_) return;
    c.destroyQueued_ = true;
    destroyComponents_.emplace_back(&c);
}

void World::destroyNow(GameObject& go) {
    destroyTree(go);
    needsCompact_ = true;
}

// Disables and destroys an object and its subtree; its memory is freed at the next compaction.
void World::destroyTree(GameObject& go) {
    // Every active component is disabled before the first onDestroy(), and the object's own
    // callbacks come before those of its children. References expire only after all of these, and
    // a component that never awoke gets no onDestroy().
    if (go.destroyed_) return;
    if (go.activeInHierarchy_) {
        for (std::size_t i = 0; i < go.components_.size(); ++i)
            if (go.components_[i]->enabledCalled_) go.components_[i]->runDisable();
    }
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        scheduler_.stopOwnedBy(&c);
        if (c.awoken_ && !c.destroyed_) c.onDestroy();
    }
    // A copy, because each child detaches itself from this list while it is destroyed.
    std::vector<Transform*> children = go.transform_.children_;
    for (Transform* child : children)
        destroyTree(child->gameObject());
    go.transform_.detachFromParent();
    go.destroyed_ = true;
    go.activeInHierarchy_ = false;
    for (auto& c : go.components_) {
        c->destroyed_ = true;
        c->expireReferences();
    }
    go.expireReferences();
    go.transform_.expireReferences();
    needsCompact_ = true;
}

void World::processDestroyQueue() {
    // Destroy callbacks may destroy more; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The batch is moved out so that callbacks can queue more into the emptied member, which
        // the outer loop then picks up. Components go before objects; a component destroyed here
        // is not given onDestroy() again when its object follows.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c->destroyed_) continue;
            if (c->enabledCalled_) c->runDisable();
            scheduler_.stopOwnedBy(c);
            if (c->awoken_) c->onDestroy();
            c->destroyed_ = true;
            c->expireReferences();
            needsCompact_ = true;
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs)
            if (GameObject* go = ref.get()) destroyTree(*go);
    }
}

// Frees destroyed objects and components; only called when no per-frame loop is running.
void World::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // This must come first: the test reads each component, and the loop below frees them.
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    for (auto& o : objects_) {
        if (!o) continue;
        if (o->destroyed_) {
            o.reset();
            continue;
        }
        std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
}

// ---------------------------------------------------------------- frame loop

void World::advanceTime(float unscaledDelta) {
    Time::State& t = Time::state();
    // Written as a negation so that NaN becomes 0 as well as negative values.
    if (!(unscaledDelta >= 0)) unscaledDelta = 0;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += double(unscaledDelta);
    t.realtime += double(unscaledDelta);
    // The cut comes before the scales and affects scaled time only. A 0.5 s frame at scale 1 adds
    // 0.5 to unscaled time but 1/3 to scaled time; at scale 2 it adds 2/3.
    t.deltaTime =
        t.pauses.empty() ? std::min(unscaledDelta, Time::kMaximumDeltaTime) * t.timeScale * t.holdScale : 0.f;
    t.time += double(t.deltaTime);
    t.fixedAccumulator += double(t.deltaTime);
}

void World::runFixedSteps() {
    Time::State& t = Time::state();
    // With a 0.02 step this is 16 + 1 = 17 steps. A frame of 2/3 scaled seconds would need 33, so
    // 17 run and the rest of the time is dropped instead of piling up for later frames.
    const int maxSteps = static_cast<int>(Time::kMaximumDeltaTime / t.fixedDeltaTime) + 1;
    // The small tolerance keeps rounding from delaying a step that is due. What is left carries
    // over: 0.015 left plus a 0.016 frame gives 0.031, so one step runs and 0.011 remains.
    for (int step = 0; t.fixedAccumulator + 1e-9 >= double(t.fixedDeltaTime); ++step) {
        t.fixedAccumulator -= double(t.fixedDeltaTime);
        if (step >= maxSteps) {
            t.fixedAccumulator = 0;
            break;
        }
        t.inFixedStep = true;
        runUpdates(&Component::fixedUpdate);
        hook(FramePhase::PhysicsStep).invoke();
        // Cleared before the starts, so start() reads the frame's time and not the fixed step.
        // Components started here take part in the next fixed step.
        t.inFixedStep = false;
        runStarts();
    }
}

// Repeats until nothing is pending, so components scheduled by a start() begin in the same call.
// One skipped as inactive leaves the list and needs scheduleStart() again. Setting started_ before
// the call makes duplicate entries harmless.
void World::runStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started_ || !c->isActiveAndEnabled() || c->isBeingDestroyed()) continue;
            c->started_ = true;
            c->start();
        }
    }
}

void World::runUpdates(void (Component::*callback)()) {
    // Components attached during the pass wait for the next one. The flags are read just before
    // each call, so a component disabled or destroyed by an earlier callback is skipped.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
        (c->*callback)();
    }
}

void World::tick(float unscaledDelta) {
    // A frame run from inside a frame would walk and free the lists the outer one is walking.
    TF_ASSERT(!inFrame_, "a frame started from inside a frame");
    inFrame_ = true;
    if (frameTimeSource_) unscaledDelta = frameTimeSource_(unscaledDelta);
    advanceTime(unscaledDelta);
    hook(FramePhase::Input).invoke();
    runStarts();
    runFixedSteps();
    runStarts();
    runUpdates(&Component::update);
    scheduler_.tick();
    runTimers();
    hook(FramePhase::Animation).invoke();
    runUpdates(&Component::lateUpdate);
    hook(FramePhase::AfterAnimation).invoke();
    hook(FramePhase::Render).invoke();
    // Destruction waits until after rendering, so objects queued during the frame are still there
    // for late updates and drawing.
    processDestroyQueue();
    compact();
    if (pendingLoad_) {
        // Cleared before loading, so a loadScene() made by the builder or an awake() stays pending
        // for the next frame.
        const SceneEntry* entry = std::exchange(pendingLoad_, nullptr);
        performSceneLoad(*entry);
    }
    hook(FramePhase::EndOfFrame).invoke();
    inFrame_ = false;
}

void World::runFrames(int n, float dt) {
    for (int i = 0; i < n && !quitRequested_; ++i)
        tick(dt);
}

// Unlike runUpdates(), this also reaches components that have not started yet, and ones added by a
// callback during the walk.
void World::notifyPause(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c->isActiveAndEnabled()) c->onApplicationPause(paused);
}

void World::notifyFocus(bool focused) {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c->isActiveAndEnabled()) c->onApplicationFocus(focused);
}

// ---------------------------------------------------------------- timers

void World::addTimer(Ref<Component> owner, std::string name, float delay, float repeat,
                     std::function<void()> call) {
    // Remembers whether there was an owner at all; later an empty reference could mean either a
    // destroyed owner or none.
    bool owned = owner.get() != nullptr;
    timers_.push_back({owner, owned, std::move(name), Time::time() + double(std::max(0.f, delay)), repeat,
                       std::move(call)});
}

// Only marks the timers, since a timer's own call may get here while runTimers() walks the list;
// the entries are erased at the end of that walk. A null name cancels all of the owner's timers.
void World::cancelTimers(const Component* owner, const std::string* name) {
    for (Timer& t : timers_)
        if (t.owned && t.owner.get() == owner && (!name || t.name == *name)) t.cancelled = true;
}

bool World::hasTimer(const Component* owner, const std::string& name) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !t.cancelled && t.owned && t.owner.get() == owner && t.name == name;
    });
}

void World::runTimers() {
    const double now = Time::time();
    // Timers added by the calls wait for the next frame, even with no delay.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (timers_[i].cancelled || now + 1e-9 < timers_[i].fireAt) continue;
        if (timers_[i].owned && (!timers_[i].owner || timers_[i].owner->isBeingDestroyed())) {
            timers_[i].cancelled = true;
            continue;
        }
        auto call = timers_[i].call; // the call may add timers and move the list
        // Updated before the call, so a one-shot no longer shows in hasTimer() while it runs. A
        // repeating timer fires at most once a frame and keeps its rhythm: due at 1.0 with repeat
        // 0.5 and run at 1.6, it is next due at 1.5 and fires again the following frame.
        if (timers_[i].repeat > 0)
            timers_[i].fireAt += double(timers_[i].repeat);
        else
            timers_[i].cancelled = true;
        call();
    }
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled || (t.owned && !t.owner); });
}

// ---------------------------------------------------------------- scenes

void World::registerScene(const std::string& name, int buildIndex, std::function<void()> builder) {
    // A new entry replaces any that shares its name or its index, so each lookup has at most one
    // match.
    std::erase_if(scenes_, [&](const SceneEntry& e) { return e.name == name || e.buildIndex == buildIndex; });
    scenes_.push_back({name, buildIndex, std::move(builder)});
}

const World::SceneEntry* World::findScene(const std::string& name) const {
    for (const auto& e : scenes_)
        if (e.name == name) return &e;
    return nullptr;
}

const World::SceneEntry* World::findScene(int buildIndex) const {
    for (const auto& e : scenes_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

bool World::hasScene(const std::string& name) const {
    return findScene(name) != nullptr;
}

// Only records the request: a later one in the same frame replaces it, and an unknown name leaves
// an earlier request in place.
void World::loadScene(const std::string& name) {
    if (const SceneEntry* e = findScene(name))
        pendingLoad_ = e;
    else
        log::error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
}

void World::loadScene(int buildIndex) {
    if (const SceneEntry* e = findScene(buildIndex))
        pendingLoad_ = e;
    else
        log::error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build");
}

bool World::loadSceneNow(const std::string& name) {
    const SceneEntry* e = findScene(name);
    if (!e) {
        log::error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
        return false;
    }
    TF_ASSERT(!inFrame_, "a scene loaded at once inside a frame frees what the frame walks; use loadScene");
    performSceneLoad(*e);
    return true;
}

// Only roots are tested for survival, so children share their root's fate. The old scene is freed
// and the active scene and load time are set before the builder runs, so builder and awake() see
// the new values. Listeners are told after the batch has awoken.
void World::performSceneLoad(const SceneEntry& entry) {
    processDestroyQueue();
    for (auto& o : objects_)
        if (o && !o->destroyed_ && !o->transform_.parent_ && !o->survivesSceneLoad_) destroyTree(*o);
    compact();
    active_ = {entry.name, entry.buildIndex};
    Time::state().levelLoadTime = Time::state().time;
    beginAwakeBatch();
    entry.builder();
    endAwakeBatch();
    sceneLoaded_.invoke(active_);
}

void World::reset() {
    TF_ASSERT(!inFrame_, "the world reset inside a frame");
    resetting_.invoke();
    processDestroyQueue();
    for (auto& o : objects_)
        if (o && !o->destroyed_ && !o->transform_.parent_) destroyTree(*o);
    compact();
    // Cleared after the objects are destroyed, so routines and timers that their callbacks add are
    // dropped too.
    scheduler_.clear();
    timers_.clear();
    pendingStart_.clear();
    pendingAwake_.clear();
    scenes_.clear();
    pendingLoad_ = nullptr;
    active_ = {};
    sceneLoaded_.clear();
    frameTimeSource_ = nullptr;
    batchDepth_ = 0;
    quitRequested_ = false;
    exitCode_ = 0;
    // Replaces the whole clock state, including pauses, scales, the frame count and the frame-rate
    // target.
    Time::state() = Time::State{};
}

} // namespace engine
