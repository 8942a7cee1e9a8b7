/*
 * Fills a loading bar in two stages: a quarter at once, then a hundred small steps after
 * advertising reports ready. LoadPlease starts this without waiting, and completion is announced
 * through the event.
 */
#include "game/flow/LoadingGameMode.h"

#include "adapters/AdsManager.h"
#include "platform/core/Log.h"

void LoadingGameMode::setBar(float value) {
    if (engine::Slider* s = m_progressSlider.get()) s->setValue(value);
}

float LoadingGameMode::bar() const {
    engine::Slider* s = m_progressSlider.get();
    return s ? s->value() : 0.f;
}

engine::Task<> LoadingGameMode::LoadTask() {
    // The component can go away during a wait, so each resume checks this reference before
    // touching members.
    engine::Ref<LoadingGameMode> self(this);
    setBar(0.25f);
    engine::log::info("Loading: waiting for advertising");
    co_await engine::until([] { return AdsManager::IsReady(); });
    if (!self) co_return;
    co_await FakeLoadingSliderRoutine();
    if (!self) co_return;
    engine::log::info("Loading complete");
    EventOnLoadComplete.invoke(*this);
}

engine::Task<> LoadingGameMode::FakeLoadingSliderRoutine() {
    engine::Ref<LoadingGameMode> self(this);
    for (int i = 0; i < 100; ++i) {
        co_await engine::waitSeconds(0.01);
        if (!self) co_return;
        setBar(bar() + 0.01f);
    }
}

void LoadingGameMode::LoadPlease() {
    engine::startFree(LoadTask());
}
