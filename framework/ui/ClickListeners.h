#pragma once
// Tap and double-tap listeners for UI elements. A double tap is two clicks within ClickDelay
// seconds (scaled time); the count only resets when the event fires.
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace Vornkit {

class ClickListener : public engine::Cloneable<ClickListener>, public engine::PointerClickHandler {
  public:
    engine::Event<> EventOnClick;
    void onPointerClick(engine::PointerEventData&) override {
        if (EventOnClick.hasSubscribers()) EventOnClick.invoke();
    }
};

class DoubleClickListener : public engine::Cloneable<DoubleClickListener>,
                            public engine::PointerClickHandler {
  public:
    engine::Event<> EventDoubleClick;
    float ClickDelay = 0.5f;
    float ClickDelayRemained = 0.f;
    int ClickCount = 0;

    void update() override;
    void onPointerClick(engine::PointerEventData&) override;
};

} // namespace Vornkit
