// Per-frame CPU cost of the UI canvas without a GPU: laying out a fight screen's worth of
// elements, routing the pointer through it, and advancing a crowd of tweens.
#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenButton.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// A canvas of `panels` panels, each with an icon, a label and a filled bar, plus the controls.
Canvas& buildScreen(int panels) {
    // Clears what an earlier run left in the shared world. The canvas returned belongs to that
    // world, so the reference is good only until the next reset.
    World::current().reset();
    Screen::setSize(540, 960);
    auto& canvas = GameObject::create("Canvas").addComponent<Canvas>();
    Transform& root = canvas.transform();
    for (int i = 0; i < panels; ++i) {
        auto& panel = GameObject::create("Panel", &root);
        auto& r = panel.addComponent<RectTransform>();
        r.setAnchors({0, 1}, {1, 1});
        r.setPivot({0.5f, 1});
        r.setSizeDelta({-40, 80});
        // Rows repeat after 20 panels, with offsets from -20 to -1730. With 40 panels each place
        // is used twice, so the element count doubles while the layout covers the same area.
        r.setAnchoredPosition({0, -20.f - 90.f * static_cast<float>(i % 20)});
        panel.addComponent<Image>().cornerRadius = 20;
        auto& icon = GameObject::create("Icon", &panel.transform());
        auto& ir = icon.addComponent<RectTransform>();
        ir.setAnchors({0, 0.5f}, {0, 0.5f});
        ir.setAnchoredPosition({50, 0});
        ir.setSizeDelta({60, 60});
        icon.addComponent<Image>();
        auto& label = GameObject::create("Label", &panel.transform());
        label.addComponent<RectTransform>().stretchToParent();
        label.addComponent<Text>().text = "REMAINING 3 LEVELS";
        auto& bar = GameObject::create("Bar", &panel.transform());
        auto& br = bar.addComponent<RectTransform>();
        br.setAnchors({0.3f, 0.1f}, {0.9f, 0.3f});
        br.setSizeDelta({0, 0});
        auto& fill = bar.addComponent<Image>();
        fill.type = ImageType::Filled;
        fill.fillMethod = FillMethod::Horizontal;
        fill.setFillAmount(0.6f);
    }
    Joystick::create(root, {250, 300});
    ScreenButton::create(root, "Fire1", "PUNCH", {-230, 290});
    ScreenButton::create(root, "Fire3", "RUN", {-470, 170});
    return canvas;
}

void BM_LayoutAndPointer(benchmark::State& state) {
    // Each panel is four objects, so the arguments 10 and 40 give 40 and 160 besides the canvas
    // and controls. Building happens before the timed loop.
    buildScreen(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        Canvas::layoutAll();
        // Moves the pointer 7 units per pass along one line, so it crosses different elements. The
        // test comes before the step, so x climbs to 546, just past the right edge, and then
        // returns to 0.
        x = x > 540 ? 0 : x + 7;
        UiEvents::process({x, 480}, false);
    }
    World::current().reset();
}
BENCHMARK(BM_LayoutAndPointer)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_Tweens(benchmark::State& state) {
    World::current().reset();
    std::vector<GameObject*> objects;
    for (int i = 0; i < state.range(0); ++i)
        objects.push_back(&GameObject::create("t"));
    for (auto _ : state) {
        state.PauseTiming();
        // Old tweens are dropped and new ones made for each pass, so every timed tick advances the
        // same number of tweens at the same age. The objects themselves are kept.
        tween::killAll();
        for (GameObject* go : objects)
            tween::punchScale(go->transform(), Vec3(0.1f), 1000.f);
        World::current().tick(1.f / 60.f); // tweens made between frames advance with this one
        state.ResumeTiming();
        // The only timed work: the second tick in the tweens' life, after the untimed one above
        // has taken them in.
        World::current().tick(1.f / 60.f);
    }
    // Comes before the reset so that no tween is left holding a transform whose object is gone.
    tween::killAll();
    World::current().reset();
}
BENCHMARK(BM_Tweens)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
