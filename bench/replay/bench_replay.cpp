// What recording and replaying add to a run, headless:
//   BM_StateHash       the state hash of the game scene two seconds into a fight (every rigid body,
//                      the money, the level counter, the random source), which a recorded or
//                      replayed run computes once a frame;
//   BM_AppendFrame     one frame's record appended on the game's thread (the writer thread packs
//                      and writes batches of them);
//   BM_ReadTenMinutes  reading a replay of ten minutes at 60 frames a second (36,000 frames, a
//                      few pointer events each second) from its bytes, checksums and unpacking
//                      included.
// The speed of a whole headless replay is the game's own: time
//   build/release/tumblefist --headless --replay r.replay
#include "game/flow/GameContent.h"
#include "game/flow/LevelManager.h"
#include "game/scenes/GameScenes.h"
#include "platform/app/ReplaySession.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StateHash.h"
#include "platform/prefs/Prefs.h"
#include "platform/replay/ReplayFile.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StateHash(benchmark::State& state) {
    engine::World& world = engine::World::current();
    world.reset();
    engine::log::setConsoleLevel(engine::LogLevel::Warning);
    engine::Prefs::openInMemory();
    engine::Random::seed(3);
    GameContent::ensureLoaded();
    scenes::registerGameScenes();
    engine::addEngineStateSources();
    world.loadSceneNow(scenes::kGameScene);
    world.runFrames(2);
    LevelManager::Main->StartButton();
    LevelManager::gameState = GameState::Game;
    world.runFrames(120);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::StateHash::compute());
    world.reset();
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

std::vector<engine::DeviceEvent> someEvents(int frame) {
    if (frame % 60 != 0) return {};
    return {engine::DeviceEvent::pointerMove({float(frame % 540), 480.f}),
            engine::DeviceEvent::pointerButton(0, true)};
}

void BM_AppendFrame(benchmark::State& state) {
    std::string records;
    const std::vector<engine::DeviceEvent> none;
    std::uint64_t hash = 1;
    for (auto _ : state) {
        engine::appendFrameRecord(records, 1.f / 60.f, none, hash++);
        if (records.size() > (1u << 20)) records.clear();
    }
}
BENCHMARK(BM_AppendFrame);

void BM_ReadTenMinutes(benchmark::State& state) {
    engine::ReplayHeader header;
    header.gameVersion = "bench";
    header.calendarStartMicros = 1'772'366'400'000'000LL; // a real run's calendar
    std::string file = engine::replayFilePrefix(), records;
    engine::appendHeaderRecord(records, header);
    std::uint32_t crc = engine::continueRecordsCrc(0, records);
    file += engine::packReplayChunk(records);
    records.clear();
    constexpr int kFrames = 36000;
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL;
    for (int i = 0; i < kFrames; ++i) {
        hash = hash * 6364136223846793005ULL + 1442695040888963407ULL; // hashes do not pack
        engine::appendFrameRecord(records, 1.f / 60.f, someEvents(i), hash);
        if ((i + 1) % 256 == 0) {
            crc = engine::continueRecordsCrc(crc, records);
            file += engine::packReplayChunk(records);
            records.clear();
        }
    }
    engine::appendEndRecord(records, kFrames, hash, engine::continueRecordsCrc(crc, records));
    file += engine::packReplayChunk(records);
    for (auto _ : state) {
        engine::Replay replay;
        std::string fault;
        if (!engine::parseReplay(file, replay, fault)) state.SkipWithError(fault.c_str());
        benchmark::DoNotOptimize(replay.frames.data());
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_ReadTenMinutes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
