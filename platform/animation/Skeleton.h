#pragma once
// The humanoid skeleton every fighter shares: bone names, parents and rest offsets, and a pose
// (one local rotation per bone plus the hip's local position). Clips and the animator speak in
// these bone indices; the names are what data files and object names use.
#include "platform/core/Math.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Transform;

enum class HumanBone : int {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count
};

inline constexpr int kBoneCount = static_cast<int>(HumanBone::Count);

namespace skeleton {
// Object and data-file name of a bone ("Hips", "LeftUpperArm", ...).
std::string_view boneName(HumanBone bone);
std::optional<HumanBone> boneFromName(std::string_view name);
// Parent bone, or nullopt for the hips.
std::optional<HumanBone> parent(HumanBone bone);
// Local offset of the bone from its parent in the rest pose (the hips: from the body's origin,
// which sits on the ground between the feet).
Vec3 restOffset(HumanBone bone);
// The bone with left and right exchanged (itself for the middle bones).
HumanBone mirrored(HumanBone bone);
// Height of the hips above the ground in the rest pose.
inline constexpr float kHipHeight = 0.95f;
// Creates the bone objects (named after the bones, nested, in the rest pose) under `parent`;
// returns the hips.
Transform& buildObjects(Transform& parent);
} // namespace skeleton

// A pose in the skeleton's local terms: rotations relative to the rest pose's parent frames.
struct Pose {
    std::array<Quat, kBoneCount> rotations;
    Vec3 hips{0, skeleton::kHipHeight, 0}; // the hip's local position (root motion reads x and z)
    Pose() { rotations.fill(math::identity()); }
};

// Weighted accumulation of poses (blend trees, cross-fades).
void blendPose(Pose& into, const Pose& other, float weightOfOther);
// Left and right exchanged, as if seen in a mirror across the body's middle plane.
Pose mirrorPose(const Pose& pose);

} // namespace engine
