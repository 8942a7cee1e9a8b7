/*
 * Keeps one table of bones that the name, parent, offset and mirror lookups and the object builder
 * read. Its rows must stay in HumanBone order, and a parent must come before its children, because
 * buildObjects creates everything in one pass. The pose functions work on whole poses with the
 * same indices.
 */
#include "platform/animation/Skeleton.h"

#include "platform/scene/GameObject.h"

namespace engine {
namespace {
struct BoneInfo {
    std::string_view name;
    int parent;
    Vec3 offset;
};
// Proportions of a 1.8 m stick figure; arms hang down and legs stand straight in the rest pose.
constexpr int kNone = -1;
// Parent numbers are rows of this table: LeftHand names 6, LeftLowerArm, which names 5,
// LeftUpperArm. Offsets add up along the chain, so a foot rests at 0.95 - 0.05 - 0.42 - 0.42 =
// 0.06 above the ground.
const std::array<BoneInfo, kBoneCount> kBones{{
    {"Hips", kNone, {0, skeleton::kHipHeight, 0}},
    {"Spine", 0, {0, 0.12f, 0}},
    {"Chest", 1, {0, 0.20f, 0}},
    {"Neck", 2, {0, 0.20f, 0}},
    {"Head", 3, {0, 0.16f, 0}},
    {"LeftUpperArm", 2, {-0.18f, 0.16f, 0}},
    {"LeftLowerArm", 5, {0, -0.27f, 0}},
    {"LeftHand", 6, {0, -0.25f, 0}},
    {"RightUpperArm", 2, {0.18f, 0.16f, 0}},
    {"RightLowerArm", 8, {0, -0.27f, 0}},
    {"RightHand", 9, {0, -0.25f, 0}},
    {"LeftUpperLeg", 0, {-0.10f, -0.05f, 0}},
    {"LeftLowerLeg", 11, {0, -0.42f, 0}},
    {"LeftFoot", 12, {0, -0.42f, 0}},
    {"RightUpperLeg", 0, {0.10f, -0.05f, 0}},
    {"RightLowerLeg", 14, {0, -0.42f, 0}},
    {"RightFoot", 15, {0, -0.42f, 0}},
}};
const BoneInfo& info(HumanBone b) {
    return kBones[static_cast<std::size_t>(b)];
}
} // namespace

namespace skeleton {
std::string_view boneName(HumanBone bone) {
    return info(bone).name;
}

std::optional<HumanBone> boneFromName(std::string_view name) {
    for (int i = 0; i < kBoneCount; ++i)
        if (kBones[static_cast<std::size_t>(i)].name == name) return static_cast<HumanBone>(i);
    // The match is exact, including case.
    return std::nullopt;
}

std::optional<HumanBone> parent(HumanBone bone) {
    int p = info(bone).parent;
    if (p == kNone) return std::nullopt;
    return static_cast<HumanBone>(p);
}

Vec3 restOffset(HumanBone bone) {
    return info(bone).offset;
}

HumanBone mirrored(HumanBone bone) {
    std::string_view n = boneName(bone);
    std::string swapped;
    if (n.starts_with("Left"))
        swapped = "Right" + std::string(n.substr(4));
    else if (n.starts_with("Right"))
        swapped = "Left" + std::string(n.substr(5));
    else
        return bone;
    // Relies on every Left name having a Right twin in the table, and the reverse; a side bone
    // added alone would leave nothing to dereference.
    return *boneFromName(swapped);
}
Transform& buildObjects(Transform& parent) {
    std::array<Transform*, kBoneCount> made{};
    for (int i = 0; i < kBoneCount; ++i) {
        auto b = static_cast<HumanBone>(i);
        // Qualified because the parameter called parent hides the function.
        auto p = skeleton::parent(b);
        Transform* under = p ? made[static_cast<std::size_t>(*p)] : &parent;
        GameObject& go = GameObject::create(std::string(boneName(b)), under);
        go.transform().setLocalPosition(restOffset(b));
        made[static_cast<std::size_t>(i)] = &go.transform();
    }
    return *made[0];
}
} // namespace skeleton

void blendPose(Pose& into, const Pose& other, float w) {
    // w is the share of the other pose in the result, so three poses of equal weight go in with
    // 1/2 and then 1/3.
    for (std::size_t i = 0; i < into.rotations.size(); ++i)
        into.rotations[i] = math::slerp(into.rotations[i], other.rotations[i], w);
    into.hips = glm::mix(into.hips, other.hips, w);
}

Pose mirrorPose(const Pose& pose) {
    Pose out;
    for (int i = 0; i < kBoneCount; ++i) {
        auto b = static_cast<HumanBone>(i);
        Quat q = pose.rotations[static_cast<std::size_t>(i)];
        // Reflection across the YZ plane keeps the x component of the rotation axis' angle sense
        // and flips the y and z ones.
        out.rotations[static_cast<std::size_t>(skeleton::mirrored(b))] = Quat(q.w, q.x, -q.y, -q.z);
    }
    // Only the sideways part changes sign: hips at x = 0.2 move to -0.2, while height and forward
    // position stay.
    out.hips = Vec3(-pose.hips.x, pose.hips.y, pose.hips.z);
    return out;
}

} // namespace engine
