// Ten fighters animating and blending their active ragdolls. BM_AnimationAndBlending times only
// the animation layer's work of a frame (animator evaluation, look-at pass, ragdoll drive for each
// physics step); the simulation itself runs untimed between iterations. BM_WholeFrame gives the
// full frame with physics for comparison.
#include "game/combat/FighterTemplate.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RagdollBlender.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {
std::vector<FighterParts> makeArena() {
    World::current().reset();
    AnimationLibrary::instance().ensureLoaded();
    GameObject& floor = GameObject::create("Floor");
    floor.transform().setPosition(Vec3(0, -0.5f, 0));
    floor.addComponent<BoxCollider>().setSize(Vec3(60, 1, 60));
    std::vector<FighterParts> fighters;
    for (int i = 0; i < 10; ++i) {
        fighters.push_back(createFighter(Vec3(float(i % 5) * 2.5f - 5.f, 0, float(i / 5) * 3.f)));
        // Walking in circles and looking at the middle: the blend tree and look-at both work.
        fighters.back().animator->setFloat("velocity", 0.6f);
        fighters.back().animator->setFloat("direction", 0.1f * float(i % 3));
    }
    World::current().runFrames(30);
    return fighters;
}

void BM_AnimationAndBlending(benchmark::State& state) {
    auto fighters = makeArena();
    const float dt = 1.f / 60.f;
    for (auto _ : state) {
        for (auto& f : fighters) {
            f.animator->evaluate(dt);
            f.animator->setLookAtPosition(Vec3(0, 1.5f, 0));
            f.animator->setLookAtWeight(1.f, 0.5f);
            f.animator->runLookAtPass();
            // 60 frames a second over 50 physics steps: most frames have one drive step.
            f.ragdoll->drive(Time::fixedDeltaTime());
        }
        state.PauseTiming();
        World::current().tick(dt);
        state.ResumeTiming();
    }
    state.SetLabel("10 fighters, per frame");
}
BENCHMARK(BM_AnimationAndBlending)->Unit(benchmark::kMillisecond);

void BM_WholeFrame(benchmark::State& state) {
    auto fighters = makeArena();
    for (auto _ : state)
        World::current().tick(1.f / 60.f);
    state.SetLabel("10 fighters with physics, per frame");
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
