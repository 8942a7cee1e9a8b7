#pragma once
// Fixture for canvas tests: a 540×960 screen (half the reference resolution), the input's frame
// hook ahead of the canvas's, and helpers that build rectangles and move the pointer.
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "tests/support/EngineTest.h"

namespace tftest {

class UiTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::installFrameHook();
        engine::Input::clear();
        engine::UiEvents::reset();
        engine::Screen::setSize(540, 960);
        engine::Screen::setSafeArea({});
    }
    void TearDown() override {
        engine::Input::clear();
        engine::UiEvents::reset();
        engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::Screen::setSafeArea({});
        EngineTest::TearDown();
    }

    engine::Canvas& makeCanvas() {
        auto& go = engine::GameObject::create("Canvas");
        return go.addComponent<engine::Canvas>();
    }
    // A rectangle with an image (so it catches the pointer) under `parent`.
    engine::RectTransform& makeRect(engine::Transform& parent, const char* name, engine::Vec2 anchorMin,
                                    engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 pos,
                                    engine::Vec2 size, bool image = true) {
        auto& go = engine::GameObject::create(name, &parent);
        auto& r = go.addComponent<engine::RectTransform>();
        r.setAnchors(anchorMin, anchorMax);
        r.setPivot(pivot);
        r.setAnchoredPosition(pos);
        r.setSizeDelta(size);
        if (image) go.addComponent<engine::Image>();
        return r;
    }
    // Moves the primary pointer (screen pixels) with the button held or not, and runs a frame.
    void pointer(engine::Vec2 pos, bool held) {
        engine::Input::feedPointerPosition(pos);
        engine::Input::feedPointerButton(0, held);
        frames(1);
    }
};

} // namespace tftest
