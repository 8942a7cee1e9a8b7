#pragma once
// Frame times of a run: each frame's work from its start to the picture shown, without the wait
// for the target frame rate, and the interval between frame starts. With --frame-stats they are
// logged at exit as percentiles:
//   "Frame stats: N frames; work p50 A ms, p90 B ms, p99 C ms, max D ms; F frames per second"
// The browser build logs the same line to the console every few hundred frames of a scene, with
// the scene named: "Frame stats in SampleScene: ...".
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
  public:
    using Clock = std::chrono::steady_clock;
    // Marks the start of a frame (the interval since the last start is counted).
    void beginFrame();
    // Marks the end of the frame's work.
    void endFrame();
    // Counts one frame of `workMs` that started `intervalMs` after the one before (< 0: the first).
    void record(double workMs, double intervalMs);
    // The frames counted so far.
    std::size_t frames() const { return work_.size(); }
    // Forgets the frames counted (a frame begun still ends into the next count).
    void clear();
    // The log line, naming `scene` when one is given; "Frame stats: no frames" before any frame
    // ended.
    std::string summary(const std::string& scene = {}) const;
    // The p-th percentile (0..100) of the work times in milliseconds, nearest rank.
    double workPercentile(double p) const;

  private:
    std::vector<double> work_;      // milliseconds per frame
    std::vector<double> intervals_; // milliseconds between frame starts
    Clock::time_point start_{};
    double interval_ = -1; // of the frame begun
    bool started_ = false;
};

} // namespace engine
