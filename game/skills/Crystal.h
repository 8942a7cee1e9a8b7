#pragma once
// An ice crystal around a frozen enemy: rises 2.5 units out of the ground in one second of game
// time, and sinks back and disappears when its unit thaws (its unfreeze event, once).
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

namespace Scripts::Skills::other {

class Crystal : public engine::Component {
  public:
    engine::Vec3 _startPos{0}, _endPos{0};

    void Init(engine::Event<>& persCancel);
    void Release();
    void Revers();
    bool sinking() const { return sinking_; }

    void onDestroy() override;

  private:
    engine::Task<> releaseRoutine();
    engine::Task<> reversRoutine();
    engine::Event<>* _persCancel = nullptr;
    engine::Ref<engine::Component> eventOwner_; // the unit whose event it is (the event dies with it)
    engine::EventHandle handle_ = 0;
    bool listening_ = false;
    bool sinking_ = false;
    engine::Coroutine rising_;
};

} // namespace Scripts::Skills::other
