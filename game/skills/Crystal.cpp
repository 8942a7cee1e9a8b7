#include "game/skills/Crystal.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace Scripts::Skills::other {

void Crystal::Init(engine::Event<>& persCancel) {
    _persCancel = &persCancel;
    _startPos = transform().position();
    _endPos = _startPos + engine::Vec3(0, 2.5f, 0);
    handle_ = persCancel.subscribe([self = engine::Ref<Crystal>(this)] {
        if (Crystal* c = self.get()) c->Revers();
    });
    listening_ = true;
    Release();
}

void Crystal::Release() {
    rising_ = startCoroutine(releaseRoutine());
}

engine::Task<> Crystal::releaseRoutine() {
    float t = 0;
    while (true) {
        transform().setPosition(glm::mix(_startPos, _endPos, engine::math::clamp01(t)));
        co_await engine::nextFrame();
        t += engine::Time::deltaTime();
        if (t >= 1.f) break;
    }
}

void Crystal::Revers() {
    if (listening_ && _persCancel) _persCancel->unsubscribe(handle_);
    listening_ = false;
    rising_.stop();
    sinking_ = true;
    startCoroutine(reversRoutine());
}

engine::Task<> Crystal::reversRoutine() {
    float t = 0;
    while (true) {
        transform().setPosition(glm::mix(_endPos, _startPos, engine::math::clamp01(t)));
        co_await engine::nextFrame();
        t += engine::Time::deltaTime();
        if (t >= 1.f) break;
    }
    engine::destroy(&gameObject());
}

// The listener holds the crystal weakly, so a crystal destroyed first leaves a harmless entry;
// the event itself may already be gone with its unit, so it is not touched here.
void Crystal::onDestroy() {
    listening_ = false;
}

} // namespace Scripts::Skills::other
