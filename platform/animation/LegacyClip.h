#pragma once
// A clip for the legacy clip player: curves of a transform property (local position, local Euler
// angles or local scale) of the player's object or of a child found by path. Used for simple
// object and UI motions; loaded from content/animation/legacy.
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace engine {

struct LegacyClip {
    enum class Property { LocalPosition, LocalEulerAngles, LocalScale };
    struct Key {
        float time;
        Vec3 value;
    };
    struct Curve {
        std::string path; // "" for the object itself, else "child/grandchild"
        Property property = Property::LocalPosition;
        std::vector<Key> keys; // time order
    };
    std::string name;
    float length = 1.f;
    bool loop = false;
    std::vector<Curve> curves;

    // Linear value of a curve at `time` seconds within [0, length].
    static Vec3 evaluate(const Curve& curve, float time);
};

} // namespace engine
