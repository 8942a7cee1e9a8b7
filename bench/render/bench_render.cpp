// The fight drawn in a 540x960 window: the real game scene at its heaviest level (ten enemies
// awake and fighting the player), frame by frame as the game runs it: simulation, the scene's
// GL calls, the UI, the wait for the software rasteriser, the picture shown. A second run times
// each pass of the scene (sky, bodies, outlines, see-through surfaces, effects). Run under Xvfb,
// pinned to one core:
//   LP_NUM_THREADS=1 xvfb-run -a -s "-screen 0 1080x1920x24" taskset -c 3
//     build/release/bench/bench_render --benchmark_out=render.json --benchmark_out_format=json
// (one command line). With TF_BENCH_PICTURE=file.png the fight's last frame is written there: the
// frames are the same on every run, so two builds' pictures can be compared pixel by pixel.
#include "bench/HeaviestLevel.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/scenes/GameScenes.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/World.h"
#include "platform/ui/UiRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Drawing {
    std::unique_ptr<engine::Window> window;
    int w = 0, h = 0;
    // One frame as the game's window loop runs it; the parts' times go into `parts` (ms).
    void frame(std::vector<double>* parts) {
        engine::WindowEvents events;
        window->pollEvents(events);
        const auto start = Clock::now();
        engine::World::current().tick(1.f / 60.f);
        const auto scene = Clock::now();
        engine::Renderer::renderFrame(w, h);
        const auto ui = Clock::now();
        engine::UiRenderer::draw(w, h);
        const auto raster = Clock::now();
        engine::Renderer::finish();
        const auto present = Clock::now();
        window->present();
        engine::Renderer::finish(); // the frame is only done once the picture is
        const auto end = Clock::now();
        if (!parts) return;
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        parts[0].push_back(ms(start, end));
        parts[1].push_back(ms(start, scene));
        parts[2].push_back(ms(scene, ui));
        parts[3].push_back(ms(ui, raster));
        parts[4].push_back(ms(raster, present));
        parts[5].push_back(ms(present, end));
    }
};

// The game scene at the heaviest level, its enemies awake, after two seconds of fighting.
bool startFight(benchmark::State& state, Drawing& d) {
    std::string error;
    d.window = engine::Window::open("bench", 540, 960, error);
    if (!d.window) {
        state.SkipWithError(("no window (run under xvfb-run): " + error).c_str());
        return false;
    }
    d.w = d.window->pixelWidth();
    d.h = d.window->pixelHeight();
    engine::World& world = engine::World::current();
    world.reset();
    engine::log::setConsoleLevel(engine::LogLevel::Warning);
    engine::Prefs::openInMemory();
    engine::Renderer::init();
    engine::UiRenderer::init();
    engine::Random::seed(3);
    GameContent::ensureLoaded();
    scenes::registerGameScenes();
    engine::Prefs::setInt("LevelId", bench::heaviestLevel());
    LevelManager::powerUpRestart = false;
    world.loadSceneNow(scenes::kGameScene);
    for (int i = 0; i < 2; ++i)
        d.frame(nullptr);
    LevelManager::Main->StartButton();
    LevelManager::gameState = GameState::Game;
    LevelManager::Main->CurrentLevel()->InitEnemies();
    for (int i = 0; i < 120; ++i)
        d.frame(nullptr);
    return true;
}

void stop(Drawing& d) {
    engine::World::current().reset();
    engine::UiRenderer::shutdown();
    engine::Renderer::shutdown();
    d.window.reset();
    engine::Prefs::close();
}

void FightFrame(benchmark::State& state) {
    Drawing d;
    if (!startFight(state, d)) return;
    std::vector<double> parts[6];
    for (auto _ : state)
        d.frame(parts);
    const double frame = median(parts[0]);
    state.counters["median_frame_ms"] = frame;
    state.counters["fps"] = frame > 0 ? 1000.0 / frame : 0;
    state.counters["simulation_ms"] = median(parts[1]);
    state.counters["scene_calls_ms"] = median(parts[2]);
    state.counters["ui_calls_ms"] = median(parts[3]);
    state.counters["raster_ms"] = median(parts[4]);
    state.counters["present_ms"] = median(parts[5]);
    state.counters["draw_calls"] = engine::Renderer::lastFrameStats().drawCalls;
    state.counters["meshes"] = engine::Renderer::lastFrameStats().meshes;
    state.counters["triangles"] = static_cast<double>(engine::Renderer::lastFrameStats().meshTriangles);
    // The last frame as a picture, to compare the look before and after a change to the renderer.
    if (const char* picture = std::getenv("TF_BENCH_PICTURE"))
        engine::writePng(picture, d.w, d.h, engine::Renderer::readScreen(d.w, d.h));
    stop(d);
}
BENCHMARK(FightFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// The same frames with every pass waited for and timed (the stalls make the frame itself slower).
void FightFramePasses(benchmark::State& state) {
    Drawing d;
    if (!startFight(state, d)) return;
    engine::Renderer::setPassTiming(true);
    std::vector<double> passes[engine::Renderer::kPassCount];
    for (auto _ : state) {
        d.frame(nullptr);
        const auto& stats = engine::Renderer::lastFrameStats();
        for (int p = 0; p < engine::Renderer::kPassCount; ++p)
            passes[p].push_back(stats.passMilliseconds[p]);
    }
    engine::Renderer::setPassTiming(false);
    const char* names[] = {"sky_ms", "bodies_ms", "outlines_ms", "transparent_ms", "effects_ms"};
    for (int p = 0; p < engine::Renderer::kPassCount; ++p)
        state.counters[names[p]] = median(passes[p]);
    stop(d);
}
BENCHMARK(FightFramePasses)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
