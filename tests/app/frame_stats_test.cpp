// Frame statistics (--frame-stats): nearest-rank percentiles of the frames' work, the frame rate
// from the intervals between frame starts, and the line logged at exit.
#include "platform/app/CommandLine.h"
#include "platform/app/FrameStats.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStats, PercentilesAndRateOfTheRecordedFrames) {
    engine::FrameStats stats;
    EXPECT_EQ(stats.summary(), "Frame stats: no frames");
    // 1..100 ms of work, recorded out of order, one frame start every 20 ms.
    for (int i = 0; i < 100; ++i)
        stats.record(static_cast<double>((i * 37) % 100 + 1), i == 0 ? -1 : 20.0);
    EXPECT_DOUBLE_EQ(stats.workPercentile(50), 50);
    EXPECT_DOUBLE_EQ(stats.workPercentile(90), 90);
    EXPECT_DOUBLE_EQ(stats.workPercentile(99), 99);
    EXPECT_DOUBLE_EQ(stats.workPercentile(100), 100);
    EXPECT_DOUBLE_EQ(stats.workPercentile(0), 1);
    EXPECT_EQ(stats.summary(), "Frame stats: 100 frames; work p50 50.00 ms, p90 90.00 ms, p99 99.00 ms, "
                               "max 100.00 ms; 50.0 frames per second");

    engine::FrameStats one;
    one.record(4.5, -1); // a single frame has no interval: no rate
    EXPECT_EQ(one.summary(),
              "Frame stats: 1 frames; work p50 4.50 ms, p90 4.50 ms, p99 4.50 ms, max 4.50 ms; "
              "0.0 frames per second");

    // The browser's line names the scene; a cleared count starts again.
    EXPECT_EQ(one.summary("SampleScene"),
              "Frame stats in SampleScene: 1 frames; work p50 4.50 ms, p90 4.50 ms, "
              "p99 4.50 ms, max 4.50 ms; 0.0 frames per second");
    one.clear();
    EXPECT_EQ(one.frames(), 0u);
    EXPECT_EQ(one.summary("SampleScene"), "Frame stats in SampleScene: no frames");
}

TEST(FrameStats, TheOptionSwitchesThemOn) {
    EXPECT_TRUE(engine::parseCommandLine({"--headless", "--frame-stats"}, {}).options.frameStats);
    EXPECT_FALSE(engine::parseCommandLine({"--headless"}, {}).options.frameStats);
}

} // namespace
