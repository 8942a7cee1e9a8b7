#pragma once
// The world: every live game object, the frame loop, the scenes and the routines. Each engine
// (platform/core/Engine.h) owns one; `World::current()` is the current engine's. Tests reset it
// between cases.
#include "platform/core/Event.h"
#include "platform/scene/Coroutine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Transform;

// Points in the frame where engine systems (physics, animation, rendering, input) run.
enum class FramePhase {
    Input,          // start of the frame, before physics
    PhysicsStep,    // after the components' fixedUpdate, once per fixed step
    Animation,      // after update and the routines
    AfterAnimation, // after lateUpdate: look-at and ragdoll passes
    Render,         // the frame is drawn
    EndOfFrame,     // after destroyed objects are gone
    Count
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

class World {
  public:
    static World& current();

    // --- objects ---
    GameObject& createObject(std::string name, Transform* parent);
    // Every object that is not destroyed, in creation order (templates excluded).
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    std::size_t objectCount() const;
    int rootIndex(const GameObject& go) const;
    void queueDestroy(GameObject& go, float delay);
    void queueDestroy(Component& c, float delay);
    void destroyNow(GameObject& go);

    // Objects created between begin and end are awoken together at the end, parents first, so
    // that awake() sees the whole tree a builder made.
    void beginAwakeBatch() { ++batchDepth_; }
    void endAwakeBatch();
    bool batching() const { return batchDepth_ > 0; }

    // --- frame loop ---
    // Runs one frame of `unscaledDelta` real seconds.
    void tick(float unscaledDelta);
    // Runs n frames of dt real seconds each.
    void runFrames(int n, float dt = 1.f / 60.f);
    Event<>& hook(FramePhase phase) { return hooks_[static_cast<int>(phase)]; }
    // What plays recorded frames inside the run (a replay of a round) gives each frame its
    // recorded time: called first in every frame with the loop's time, it returns the one to run.
    // One at a time; an empty function gives the loop's time back.
    void setFrameTimeSource(std::function<float(float)> source) { frameTimeSource_ = std::move(source); }
    void notifyPause(bool paused);
    void notifyFocus(bool focused);
    // Ends the run after this frame; a non-zero exit code reports a fatal error (already logged).
    void requestQuit(int exitCode = 0) {
        quitRequested_ = true;
        if (exitCode != 0) exitCode_ = exitCode;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // --- scenes ---
    void registerScene(const std::string& name, int buildIndex, std::function<void()> builder);
    bool hasScene(const std::string& name) const;
    // Loads at the end of the current frame. Unknown names and indices are logged and ignored.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    // Loads at once (start-up and tests).
    bool loadSceneNow(const std::string& name);
    const SceneInfo& activeScene() const { return active_; }
    Event<const SceneInfo&>& sceneLoaded() { return sceneLoaded_; }

    // --- routines and delayed calls ---
    CoroutineScheduler& scheduler() { return scheduler_; }
    void addTimer(Ref<Component> owner, std::string name, float delay, float repeat,
                  std::function<void()> call);
    void cancelTimers(const Component* owner, const std::string* name);
    bool hasTimer(const Component* owner, const std::string& name) const;

    // Destroys every object (surviving ones too), routine, timer and scene; time restarts. The
    // phase hooks of engine systems stay.
    void reset();
    // Raised at the start of reset(), before any object is destroyed, for engine systems that keep
    // per-world state (the physics world starts afresh after it).
    Event<>& resetting() { return resetting_; }

    // Internal bookkeeping used by GameObject and Component.
    void registerComponent(Component& c);
    void scheduleStart(Component& c);
    void queueAwake(GameObject& go);

  private:
    friend class Engine; // which makes the one world of each engine
    World();
    struct Timer {
        Ref<Component> owner;
        bool owned;
        std::string name;
        double fireAt;
        float repeat;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct SceneEntry {
        std::string name;
        int buildIndex;
        std::function<void()> builder;
    };

    void advanceTime(float unscaledDelta);
    void runFixedSteps();
    void runStarts();
    void runUpdates(void (Component::*callback)());
    void runTimers();
    void processDestroyQueue();
    void destroyTree(GameObject& go);
    void compact();
    void performSceneLoad(const SceneEntry& entry);
    const SceneEntry* findScene(const std::string& name) const;
    const SceneEntry* findScene(int buildIndex) const;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_; // every attached component, for the per-frame calls
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingAwake_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Timer> timers_;
    std::vector<SceneEntry> scenes_;
    SceneInfo active_;
    const SceneEntry* pendingLoad_ = nullptr;
    Event<const SceneInfo&> sceneLoaded_;
    Event<> hooks_[static_cast<int>(FramePhase::Count)];
    Event<> resetting_;
    CoroutineScheduler scheduler_;
    int batchDepth_ = 0;
    bool inFrame_ = false; // tick() is running
    std::function<float(float)> frameTimeSource_;
    bool needsCompact_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

} // namespace engine
