#pragma once
// Fixture for tests that run the engine: a fresh engine of its own (world, physics, input, time
// and every other service, and the game's single instances), an in-memory preference store, a
// pinned calendar clock and a fixed random seed, so every case starts from the same state.
#include "platform/core/CalendarClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tftest {

class EngineTest : public ::testing::Test {
  protected:
    // The case's engine is current from here to the fixture's end, and goes with it.
    EngineTest() { engine_->makeCurrent(); }
    void SetUp() override;
    void TearDown() override;

    engine::World& world() { return engine::World::current(); }
    // Runs frames of 1/60 s (or dt).
    void frames(int n, float dt = 1.f / 60.f) { world().runFrames(n, dt); }
    engine::Engine& engine() { return *engine_; }
    // Starts the case over as a new launch of the program would: the fixture's TearDown, then a
    // fresh engine in place of this one (the world, the store, every service and the game's
    // single instances with it), then the fixture's SetUp.
    void relaunch();

  private:
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(); // first: it goes last

  protected:
    engine::LogCapture log;
};

// Every byte of a file; "" when it cannot be read.
std::string fileBytes(const std::filesystem::path& file);

// A fresh folder under the build tree's temp area, removed by the destructor.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace tftest
