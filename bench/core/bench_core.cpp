// Frame cost of the object model: many objects with one per-frame component each, and loading
// a scene of many objects.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

namespace {

// Gives each object a small transform change per frame, by multiplying its local rotation by one
// fixed step.
class Spinner : public engine::Component {
  public:
    void update() override { transform().setLocalRotation(transform().localRotation() * step()); }
    static const engine::Quat& step() {
        // Built once on first use, so the angle conversion is not repeated in every update being
        // timed.
        static const engine::Quat q = engine::math::euler(0, 1, 0);
        return q;
    }
};

void BM_FrameOf1000Objects(benchmark::State& state) {
    engine::World& world = engine::World::current();
    world.reset();
    for (int i = 0; i < 1000; ++i)
        engine::GameObject::create("Spinner").addComponent<Spinner>();
    // One untimed tick keeps first-frame work out of the measurement.
    world.tick(1.f / 60.f);
    for (auto _ : state)
        world.tick(1.f / 60.f);
    // The world is shared, so these objects would otherwise add to the cost of later benchmarks.
    world.reset();
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf2000Objects(benchmark::State& state) {
    engine::World& world = engine::World::current();
    world.reset();
    // Each load makes 200 groups of 1 root and 9 children: 200 * 10 = 2000 objects, 1800 of them
    // with a Spinner.
    world.registerScene("big", 1, [] {
        for (int i = 0; i < 200; ++i) {
            engine::GameObject& root = engine::GameObject::create("Group");
            for (int j = 0; j < 9; ++j)
                engine::GameObject::create("Item", &root.transform()).addComponent<Spinner>();
        }
    });
    for (auto _ : state)
        world.loadSceneNow("big");
    world.reset();
}
BENCHMARK(BM_LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
