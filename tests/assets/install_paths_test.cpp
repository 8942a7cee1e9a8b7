// Where an installed game finds its data: beside the binary first, then <prefix>/share/tumblefist.
#include "platform/core/InstallPaths.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

// Builds an install tree step by step in a temporary folder. The prefix is the parent of bin, so
// the shared copy lies in bin's sibling share.
TEST(InstallPaths, BesideTheBinaryWinsOverThePrefixAndNothingMeansNotInstalled) {
    tftest::TempFolder root;
    const std::filesystem::path bin = root.path() / "bin";
    std::filesystem::create_directories(bin);
    EXPECT_EQ(engine::installedDataFolder("content", bin), std::nullopt) << "a build tree has neither";

    const std::filesystem::path shared = root.path() / "share" / "tumblefist" / "content";
    std::filesystem::create_directories(shared);
    EXPECT_EQ(engine::installedDataFolder("content", bin), shared);
    EXPECT_EQ(engine::installedDataFolder("sounds", bin), std::nullopt)
        << "each folder is looked up by its name";

    // The shared folder from the step before still exists, so this result proves the order of the
    // two places.
    std::filesystem::create_directories(bin / "content");
    EXPECT_EQ(engine::installedDataFolder("content", bin), bin / "content");
    // bin/content exists by now, so only the empty folder argument can give nullopt here.
    EXPECT_EQ(engine::installedDataFolder("content", {}), std::nullopt) << "no binary folder (the browser)";
}

} // namespace
