// The browser build's bench page (index.html?bench=fight): the fight frame of the heaviest level
// timed in WebAssembly, to compare with bench_fight's BM_FightFrame on the same machine. The page
// calls tf_bench_fight in place of the game's main.
#include "bench/FightSetup.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

// The page shows the result and keeps it for scripts (Module.tfBench).
// JavaScript inside, kept as written:
// clang-format off
EM_JS(void, showBenchResult, (const char* line, double min, double median, double max), {
    var text = UTF8ToString(line);
    Module.tfBench = {min: min, median: median, max: max, text: text};
    var pre = document.createElement("pre");
    pre.id = "tf-bench";
    pre.style.cssText = "position:fixed;left:8px;top:8px;right:8px;color:#dde3ee;white-space:pre-wrap;z-index:10";
    pre.textContent = text;
    document.body.appendChild(pre);
});
// clang-format on

namespace bench {
namespace {

// As BM_FightFrame at the heaviest level's own fighter count in bench_fight (bench_fight 9: eight
// enemies and the player); five runs of 600 frames (ten seconds of the fight), each run's mean.
constexpr int kFrames = 600;
constexpr int kRuns = 5;

double runMs() {
    engine::World& world = engine::World::current();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i)
        world.tick(1.f / 60.f);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           kFrames;
}

// Runs the fight, prints the frame times to the console and shows them on the page.
void runBrowserFightBench() {
    std::vector<double> runs;
    int fighters = 0;
    for (int r = 0; r < kRuns; ++r) {
        startFight(selectHeaviestLevel);
        fighters = static_cast<int>(LevelManager::Main->CurrentLevel()->enemies.size()) + 1;
        runs.push_back(runMs());
        engine::World::current().reset();
    }
    std::sort(runs.begin(), runs.end());
    char line[256];
    std::snprintf(
        line, sizeof line,
        "bench fight: %d fighters, %d runs of %d frames, mean frame per run: min %.3f ms, median %.3f ms, "
        "max %.3f ms",
        fighters, kRuns, kFrames, runs.front(), runs[runs.size() / 2], runs.back());
    std::puts(line);
    showBenchResult(line, runs.front(), runs[runs.size() / 2], runs.back());
}

} // namespace
} // namespace bench

extern "C" EMSCRIPTEN_KEEPALIVE void tf_bench_fight() {
    bench::runBrowserFightBench();
}
