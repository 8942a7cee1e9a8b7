#pragma once
// How strongly a ragdoll's physical bones follow the animated pose in each named state, as loaded
// from content/animation/ragdoll. A state is pure data; the blending component moves between them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RagdollStateSettings {
    std::string name;
    // Fraction of the position and rotation error towards the animated bone removed each physics
    // step (0: limp, 1: the bone sits on its target after every step).
    float positionPin = 0.3f;
    float rotationPin = 0.3f;
    // Fraction of the bone's own velocity replaced by the drive each step (0: free, 1: driven).
    float muscle = 0.6f;
    // Seconds to blend into this state from the previous one.
    float blendTime = 0.25f;
    // Collision layer of the bones in this state; -1 keeps the layer they were built with.
    int layer = -1;
};

struct RagdollProfile {
    std::string name;
    std::string initialState;
    std::vector<RagdollStateSettings> states;
    const RagdollStateSettings* find(std::string_view stateName) const {
        for (const auto& s : states)
            if (s.name == stateName) return &s;
        return nullptr;
    }
};

} // namespace engine
