#pragma once
// Blends a character between its animation and a physically simulated ragdoll by named states
// (data: RagdollProfile). Each physical bone is a rigid body paired with an animated bone; every
// physics step the bone's velocities are driven towards the animated pose as firmly as the state
// says: "default" follows firmly and still gives way to hits, "dead" is limp, "castyll" follows
// exactly and moves the bones to a layer that passes through the arena platforms. Changing state
// blends the settings over the new state's blend time.
//
// The physical bones live under a container that is held at the world origin, so moving the
// animated body never drags them: only the drive and the simulation move them.
#include "platform/animation/RagdollProfile.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Rigidbody;
class Transform;

class RagdollBlender : public Component {
  public:
    struct Bone {
        Ref<Transform> physical; // carries the rigid body and collider
        Ref<Rigidbody> body;
        Ref<Transform> animated; // the target pose
        int builtLayer = 0;      // layer restored when a state keeps the bones' own layer
        Vec3 lastTarget{0};
        bool hasLastTarget = false;
    };

    // Profile by name from the animation library (false, with a warning, when unknown).
    bool setProfile(std::string_view name);
    void setProfile(std::shared_ptr<const RagdollProfile> profile);
    // The object holding the physical bones (kept at the world origin).
    void setContainer(Transform& container) { container_ = &container; }
    // Pairs a physical bone (with a Rigidbody on its object) with its animated bone. The first
    // bone added is the root (hip) bone.
    void addBone(Transform& physical, Transform& animated);
    const std::vector<Bone>& bones() const { return bones_; }

    // Starts blending into a named state; unknown names are warned about and ignored.
    void beginTransitionToState(std::string_view stateName);
    // The state being blended into (or held), and how far the blend has come (0..1).
    const std::string& state() const { return targetName_; }
    float blendProgress() const {
        return blendDuration_ <= 0.f ? 1.f : std::min(1.f, blendElapsed_ / blendDuration_);
    }
    // The ragdoll's root (hip) bone and its rigid body.
    Transform* rootBoneTransform() const;
    Rigidbody* rootBoneRb() const;
    // Shorter names the combat code uses for the same calls.
    void beginTransition(std::string_view stateName) { beginTransitionToState(stateName); }
    Transform* rootBone() const { return rootBoneTransform(); }

    // Puts every physical bone on its animated target, at rest. Happens by itself at start and
    // when the animated body is put somewhere else (a jump of over a metre) while driven.
    void snapToAnimation();
    // One drive step over `dt` seconds (fixedUpdate calls it).
    void drive(float dt);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override { pinContainer(); }

  private:
    void pinContainer();
    bool targetJumped() const;
    void applyLayer(const RagdollStateSettings& s);
    RagdollStateSettings blended() const;

    std::shared_ptr<const RagdollProfile> profile_;
    std::vector<Bone> bones_;
    Ref<Transform> container_;
    RagdollStateSettings from_, to_;
    std::string targetName_;
    float blendElapsed_ = 0.f, blendDuration_ = 0.f;
    EventHandle hook_ = 0;
    bool hooked_ = false;
};

} // namespace engine
