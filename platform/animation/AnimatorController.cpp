/*
 * Looks up states and parameters by name and turns a blend point into motion weights, which the
 * animator uses for a tree's length, pose and travel.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>

namespace engine {

int AnimatorController::findState(std::string_view stateName) const {
    // With duplicate names the first one wins.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

void blendTreeWeights(const std::vector<BlendMotion>& motions, Vec2 p, std::vector<float>& weights) {
    const std::size_t n = motions.size();
    weights.assign(n, 0.f);
    if (n == 0) return;
    if (n == 1) {
        weights[0] = 1.f;
        return;
    }
    // Gradient band interpolation: each motion's influence falls off linearly along the line to
    // every other motion; the smallest of those bands is its weight.
    float total = 0.f;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 pi = motions[i].position;
        float w = 1.f;
        for (std::size_t j = 0; j < n && w > 0.f; ++j) {
            if (j == i) continue;
            Vec2 d = motions[j].position - pi;
            float len2 = glm::dot(d, d);
            // Motions at the same point have no line between them; skipping the pair avoids a
            // division by zero.
            if (len2 <= 1e-12f) continue;
            // With motions at (0,0) and (2,0) and p at (0.5,0), the first gets 1 - 1/4 = 0.75 and
            // the second 1 - 3/4 = 0.25.
            w = std::min(w, 1.f - glm::dot(p - pi, d) / len2);
        }
        weights[i] = std::max(w, 0.f);
        total += weights[i];
    }
    if (total <= 1e-9f) {
        // Outside every band: the nearest motion plays.
        std::size_t best = 0;
        float bestD = 1e30f;
        for (std::size_t i = 0; i < n; ++i) {
            Vec2 d = motions[i].position - p;
            if (glm::dot(d, d) < bestD) bestD = glm::dot(d, d), best = i;
        }
        weights[best] = 1.f;
        return;
    }
    // The smallest bands needn't add up to 1 with three or more motions.
    for (float& w : weights)
        w /= total;
}

} // namespace engine
