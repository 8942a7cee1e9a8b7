// Frame time of the playground at 540x960: the whole frame (simulation, drawing, the picture
// shown) and the CPU time spent handing the scene and the UI to OpenGL. Run under xvfb-run:
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/<release>/bench/bench_render
#include "game/scenes/Playground.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Window.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UiRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double millisecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Runs frames of the scene `build` makes and reports the medians.
void measureFrames(benchmark::State& state, void (*build)()) {
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::open("bench", 540, 960, error);
    if (!window) {
        state.SkipWithError(("no window (run under xvfb-run): " + error).c_str());
        return;
    }
    engine::Prefs::openInMemory();
    engine::Renderer::init();
    engine::UiRenderer::init();
    engine::AppOptions::current().autoplay = true; // keep the fight going while measuring
    engine::World& world = engine::World::current();
    world.registerScene("measured", 99, build);
    world.loadSceneNow("measured");
    const int w = window->pixelWidth(), h = window->pixelHeight();

    std::vector<double> frame, submit, scene, gather;
    engine::DrawList list;
    for (auto _ : state) {
        window->pollEvents();
        const auto start = Clock::now();
        world.tick(1.f / 60.f);
        const auto drawStart = Clock::now();
        engine::Renderer::renderFrame(w, h);
        engine::UiRenderer::draw(w, h);
        submit.push_back(millisecondsSince(drawStart));
        scene.push_back(engine::Renderer::lastFrameStats().submitMilliseconds);
        const auto gatherStart = Clock::now();
        if (engine::Camera* cam = engine::Camera::main()) engine::Renderer::collect(*cam, list);
        gather.push_back(millisecondsSince(gatherStart));
        window->present();
        engine::Renderer::finish(); // the frame is only done once the picture is
        frame.push_back(millisecondsSince(start));
    }
    const double medianFrame = median(frame);
    state.counters["median_frame_ms"] = medianFrame;
    state.counters["fps"] = medianFrame > 0 ? 1000.0 / medianFrame : 0;
    state.counters["submit_ms"] = median(submit);
    state.counters["scene_submit_ms"] = median(scene);
    state.counters["gather_ms"] = median(gather);
    state.counters["draw_calls"] = engine::Renderer::lastFrameStats().drawCalls;

    world.reset();
    engine::UiRenderer::shutdown();
    engine::Renderer::shutdown();
    window.reset();
    engine::Prefs::close();
}
void PlaygroundFrame(benchmark::State& state) {
    measureFrames(state, scenes::buildPlayground);
}
BENCHMARK(PlaygroundFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// The floor of the measurement: one camera clearing the screen, nothing else.
void EmptyFrame(benchmark::State& state) {
    measureFrames(state, [] { engine::GameObject::create("Camera").addComponent<engine::Camera>(); });
}
BENCHMARK(EmptyFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
