#pragma once
// A skeletal clip: keyframes of local bone rotations and of the hip's local position. The hip's
// horizontal travel is the clip's root motion. Clips are data (content/animation/clips) and are
// immutable once loaded.
#include "platform/animation/Skeleton.h"

#include <string>
#include <vector>

namespace engine {

class AnimationClip {
  public:
    struct RotationKey {
        float time;
        Quat rotation;
    };
    struct PositionKey {
        float time;
        Vec3 position;
    };

    std::string name;
    float length = 1.f; // seconds
    bool loop = false;
    // Rotation keys per bone, in time order; bones without keys keep the rest rotation.
    std::array<std::vector<RotationKey>, kBoneCount> bones;
    // The hip's local position; empty keeps the rest height and no travel.
    std::vector<PositionKey> hips;

    // Writes the pose at `time` seconds (wrapped for looping clips, clamped otherwise).
    void sample(float time, Pose& out) const;
    Vec3 hipsAt(float time) const;
    // Hip travel from time a to time b (b >= a), counting whole loops for looping clips.
    Vec3 travel(float a, float b) const;

  private:
    float localTime(float time) const;
};

} // namespace engine
