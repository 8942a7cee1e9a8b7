/*
 * Gives each test the same starting state: SetUp empties the world, opens the in-memory store and
 * fixes seed and clock, and TearDown empties the world again, closes the store and frees the
 * clock. Whatever SetUp opens must be closed in TearDown, because relaunch runs both within one
 * test.
 */
#include "tests/support/EngineTest.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace tftest {

void EngineTest::SetUp() {
    engine::World::current().reset();
    engine::Prefs::openInMemory();
    engine::Random::seed(12345);
    // 2026-03-01 12:00:00 UTC
    engine::CalendarClock::pin(std::chrono::system_clock::time_point(std::chrono::seconds(1772366400)));
    engine::CalendarClock::pinLocalOffset(std::chrono::hours(0));
    log.clear();
}

void EngineTest::relaunch() {
    // Runs while the old engine is still current. The call is virtual, so a derived fixture's
    // steps run too.
    TearDown();
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine_->makeCurrent();
    SetUp();
}

void EngineTest::TearDown() {
    engine::World::current().reset();
    engine::Prefs::close();
    engine::CalendarClock::unpin();
    engine::CalendarClock::pinLocalOffset(std::nullopt);
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TempFolder::TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("tumblefist-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace tftest
