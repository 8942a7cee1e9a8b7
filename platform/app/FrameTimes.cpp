/*
 * Gathers frame times until kWindow of them are in, logs their summary and starts over. A scene
 * change before that drops the partial window without logging it.
 */
#include "platform/app/FrameTimes.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine {

void FrameTimes::add(float seconds, const std::string& scene) {
    if (scene != scene_) { // a new scene starts a new window: loading frames are not fight frames
        window_.clear();
        scene_ = scene;
    }
    window_.push_back(seconds);
    if (window_.size() < kWindow) return;
    log::info(summary(window_, scene_));
    window_.clear();
}

std::string FrameTimes::summary(std::vector<float> seconds, const std::string& scene) {
    if (seconds.empty()) return "Frame times in " + scene + ": no frames";
    std::sort(seconds.begin(), seconds.end());
    auto at = [&](double q) {
        // Nearest rank in the sorted times: q 0.5 of 600 frames is rank 300, index 299. The result
        // is in milliseconds.
        const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(seconds.size()))) - 1;
        return seconds[std::min(i, seconds.size() - 1)] * 1000.f;
    };
    // The 0.0 start value makes the sum run in double; a float start would add up rounding errors.
    const double total = std::accumulate(seconds.begin(), seconds.end(), 0.0);
    char line[200];
    std::snprintf(line, sizeof line,
                  "over %zu frames: %.1f fps, p50 %.1f ms, p90 %.1f ms, p99 %.1f ms, worst %.1f ms",
                  seconds.size(), total > 0 ? static_cast<double>(seconds.size()) / total : 0.0, at(0.5),
                  at(0.9), at(0.99), static_cast<double>(seconds.back()) * 1000.0);
    return "Frame times in " + scene + " " + line;
}

} // namespace engine
