#pragma once
// Base of every singleton manager: one live instance per manager type, created on first use
// when the scene has none, initialised once, with an event when initialisation is complete.
#include "framework/core/TypeName.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Vornkit {

using InitComplete = std::function<void()>;

template <class T> class AManager : public engine::Component {
  public:
    // The live instance, or empty.
    static inline engine::PerEngine<engine::Ref<T>> Instance;
    static inline engine::EngineEvent<> EventInitComplete;

    // Initialisation has run.
    bool bInitialized = false;

    // A live instance exists (one whose object was destroyed counts as none).
    static bool Exist() { return Instance.get() != nullptr; }
    // The instance; made with Create() when none exists.
    static T* I() {
        if (!Exist()) Create();
        return Instance.get();
    }
    // A new object named after the manager type, carrying a new manager.
    static T* Create() {
        engine::GameObject& go = engine::GameObject::create(typeName<T>());
        T& manager = go.addComponent<T>();
        Instance = &manager;
        return &manager;
    }
    // Destroys the instance's object (at once when immediate, else at the end of the frame);
    // Instance is empty afterwards in any case.
    static void Destroy(bool immediate) {
        if (T* t = Instance.get()) {
            if (immediate)
                engine::destroyImmediate(&t->gameObject());
            else
                engine::destroy(&t->gameObject());
        }
        Instance.reset();
    }
    static engine::EventHandle SubscribeInitComplete(InitComplete cb) {
        return EventInitComplete.subscribe(std::move(cb));
    }
    static void UnsubscribeInitComplete(engine::EventHandle h) { EventInitComplete.unsubscribe(h); }

    // Never called by the framework; for managers that want an explicit start.
    virtual void StartUp() {}

    void awake() override { SingletonStart(); }

  protected:
    // True keeps the manager's object alive across scene loads.
    virtual bool DontDOnLoad() const { return false; }
    virtual void Init() {}

    void SingletonStart() {
        // Create() names the instance before its awake runs when objects are awoken in a batch;
        // that instance still has to be initialised.
        if (!Exist() || Instance.get() == this) {
            if (!bInitialized) Initialise();
            Instance = static_cast<T*>(this);
        } else if (Instance.get() != this) {
            engine::destroy(&gameObject());
            engine::log::error("Two singletons at a time!");
        }
    }

  private:
    void Initialise() {
        if (DontDOnLoad()) gameObject().dontDestroyOnLoad();
        Init();
        bInitialized = true;
        if (EventInitComplete.hasSubscribers()) EventInitComplete.invoke();
    }
};

} // namespace Vornkit
