#pragma once
// Frame-time statistics of a running game: every kWindow frames it logs the frame rate and the
// frame-time percentiles of those frames, with the scene they were spent in. The browser build
// writes them to the console, where the page's tests read them.
#include <string>
#include <vector>

namespace engine {

class FrameTimes {
  public:
    static constexpr std::size_t kWindow = 600;

    // One frame of `seconds`; a window that ends here is logged.
    void add(float seconds, const std::string& scene);
    // The log line for a window of frame times (seconds), e.g. "Frame times in SampleScene over
    // 600 frames: 59.9 fps, p50 16.7 ms, p90 17.1 ms, p99 18.0 ms, worst 21.3 ms".
    static std::string summary(std::vector<float> seconds, const std::string& scene);

  private:
    std::vector<float> window_;
    std::string scene_;
};

} // namespace engine
