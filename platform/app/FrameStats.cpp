/*
 * Collects two series of times, the work inside each frame and the gap between frame starts, and
 * condenses them into one line. beginFrame measures the gap and holds it until endFrame records it
 * together with the work, so the two calls must come in pairs.
 */
#include "platform/app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Nearest rank: for 10 values and p 90 the rank is 9, which is index 8 after sorting; p 0 gives
// the smallest value. The vector is a copy, so the sort leaves the recorded order alone.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
    const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

} // namespace

void FrameStats::beginFrame() {
    const Clock::time_point now = Clock::now();
    interval_ = started_ ? std::chrono::duration<double, std::milli>(now - start_).count() : -1;
    start_ = now;
    started_ = true;
}

void FrameStats::endFrame() {
    if (!started_) return;
    record(std::chrono::duration<double, std::milli>(Clock::now() - start_).count(), interval_);
}

void FrameStats::record(double workMs, double intervalMs) {
    work_.push_back(workMs);
    // The first frame has no gap before it, so this list can be shorter than work_.
    if (intervalMs >= 0) intervals_.push_back(intervalMs);
}

void FrameStats::clear() {
    work_.clear();
    intervals_.clear();
}

double FrameStats::workPercentile(double p) const {
    return percentile(work_, p);
}

std::string FrameStats::summary(const std::string& scene) const {
    const std::string head = scene.empty() ? "Frame stats: " : "Frame stats in " + scene + ": ";
    if (work_.empty()) return head + "no frames";
    double total = 0;
    for (double i : intervals_)
        total += i;
    // The rate comes from the gaps, not the work, so waiting between frames counts: two gaps of 20
    // ms give 1000 * 2 / 40 = 50.
    const double fps = total > 0 ? 1000.0 * static_cast<double>(intervals_.size()) / total : 0;
    char line[256];
    std::snprintf(
        line, sizeof line,
        "%zu frames; work p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms; %.1f frames per second",
        work_.size(), percentile(work_, 50), percentile(work_, 90), percentile(work_, 99),
        percentile(work_, 100), fps);
    return head + line;
}

} // namespace engine
