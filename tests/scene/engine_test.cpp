// The engine instance: each keeps its own world and per-engine values, a scope switches between
// them, and an engine that goes takes its objects with it while its services still answer.
#include "platform/core/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

PerEngine<int> g_counter{7};

// Notes, as it goes, the frame count and counter of the engine it belongs to.
class Witness : public Component {
  public:
    std::vector<std::string>* notes = nullptr;
    void onDestroy() override {
        notes->push_back("destroyed at frame " + std::to_string(Time::frameCount()) + ", counter " +
                         std::to_string(g_counter.value()));
    }
};

TEST(Engine, EachEngineKeepsItsOwnWorldAndValuesAndAScopePutsTheOldOneBack) {
    Engine a, b;
    {
        EngineScope inA(a);
        g_counter = 1;
        GameObject::create("only in a");
        World::current().runFrames(3);
        {
            EngineScope inB(b);
            EXPECT_EQ(g_counter.value(), 7) << "a fresh engine starts from the declared value";
            EXPECT_EQ(World::current().objectCount(), 0u);
            EXPECT_EQ(Time::frameCount(), 0);
            ++g_counter;
        }
        EXPECT_EQ(&Engine::current(), &a);
        EXPECT_EQ(g_counter.value(), 1);
        EXPECT_EQ(World::current().objectCount(), 1u);
        EXPECT_EQ(Time::frameCount(), 3);
    }
    EngineScope inB(b);
    EXPECT_EQ(g_counter.value(), 8);
}

TEST(Engine, AGoingEngineDestroysItsObjectsFirstAndLeavesNoneCurrent) {
    std::vector<std::string> notes;
    {
        auto doomed = std::make_unique<Engine>();
        doomed->makeCurrent();
        g_counter = 42;
        GameObject::create("witness").addComponent<Witness>().notes = &notes;
        World::current().runFrames(2);
        doomed.reset();
        EXPECT_EQ(Engine::currentOrNull(), nullptr);
    }
    EXPECT_EQ(notes, std::vector<std::string>{"destroyed at frame 2, counter 42"});
}

} // namespace
