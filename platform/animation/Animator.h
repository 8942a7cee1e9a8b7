#pragma once
// Plays an animator controller on a humanoid skeleton found below its object (bones are the
// descendants named after the skeleton's bones; a subtree named "Ragdoll" is skipped, it holds the
// physical bones). Evaluated once per frame in FramePhase::Animation: parameters drive
// transitions, the pose is written to the bone transforms, and the hip travel moves the body
// (root motion) through its rigid body when there is one. The look-at pass runs in
// FramePhase::AfterAnimation.
#include "platform/animation/AnimatorController.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Rigidbody;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// The state a layer plays (or fades into), as the game reads it.
struct AnimatorStateInfo {
    std::string_view name;
    std::string_view tag;
    float normalizedTime = 0.f; // 0..1 over one play of the motion; keeps rising (loops, holds)
    float length = 0.f;         // seconds of one play at speed 1
    bool isName(std::string_view n) const { return name == n; }
    bool isTag(std::string_view t) const { return tag == t; }
};

class Animator : public Component {
  public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // Controller by name from the animation library (false, with a warning, when unknown).
    bool setController(std::string_view name);
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Parameters. Unknown names and wrong types are warned about once and ignored (reads give 0).
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    // Sets a trigger: it stays set until a transition that tests it is taken, which clears it.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;

    // Jumps to a state now (no blend), optionally at a normalised time; unknown names are warned
    // about and ignored. Only layer 0 exists.
    void play(std::string_view stateName, int layer = 0, float normalizedTime = kKeepTime);
    // Fades from the current state into another over `duration` seconds.
    void crossFade(std::string_view stateName, float duration, int layer = 0);
    AnimatorStateInfo currentStateInfo(int layer = 0) const;
    AnimatorStateInfo nextStateInfo(int layer = 0) const;
    bool isInTransition(int layer = 0) const;

    // Playback speed multiplier (0 holds the pose).
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    bool applyRootMotion() const { return applyRootMotion_; }
    void setApplyRootMotion(bool on) { applyRootMotion_ = on; }
    // World travel the last evaluation produced (moved or not).
    Vec3 deltaPosition() const { return deltaPosition_; }

    // Look-at for the coming pass: the head (and by `bodyWeight` the spine and chest) turn
    // towards the point. The weights apply to one pass only, as the game sets them every frame
    // (in update, lateUpdate or from onLookAtPass).
    void setLookAtPosition(Vec3 worldPoint) { lookAtPosition_ = worldPoint; }
    void setLookAtWeight(float weight, float bodyWeight = 0.f, float headWeight = 1.f);
    // Raised at the start of every look-at pass, the place to set the look-at of this frame.
    Event<Animator&> onLookAtPass;

    // Bone transforms (nullptr when the skeleton lacks a bone).
    Transform* bone(HumanBone b) const { return bones_[static_cast<std::size_t>(b)].get(); }
    // Finds the bones again (after the hierarchy changed).
    void bindSkeleton();
    const Pose& pose() const { return pose_; }

    // One evaluation over `dt` seconds (already scaled as the update mode wants). Called by the
    // frame hook; tests and benchmarks may call it directly.
    void evaluate(float dt);
    void runLookAtPass();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    struct Playing {
        int state = -1;
        float normalizedTime = 0.f;
    };
    const AnimatorParameter* parameter(std::string_view name, AnimatorParameterType type) const;
    int parameterSlot(std::string_view name, AnimatorParameterType type) const;
    void warnOnce(const std::string& text) const;
    void ensureStarted();
    float stateLength(int state) const;
    bool stateLoops(int state) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    bool tryTransitions();
    void beginTransition(const AnimatorTransition& t);
    void advance(Playing& p, float dt, float& prevOut);
    void samplePlaying(const Playing& p, float prev, Pose& out, Vec3& travel);
    void writePose();
    void moveRoot(Vec3 localTravel, float dt);
    Vec2 blendPoint(const AnimatorState& s) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_; // parameter values by index
    Playing current_, next_;
    float transitionElapsed_ = 0.f, transitionDuration_ = 0.f;
    bool inTransition_ = false;
    float speed_ = 1.f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool applyRootMotion_ = true;
    Vec3 deltaPosition_{0};
    Vec3 lookAtPosition_{0};
    float lookWeight_ = 0.f, lookBodyWeight_ = 0.f, lookHeadWeight_ = 1.f;
    std::array<Ref<Transform>, kBoneCount> bones_{};
    Pose pose_, scratch_;
    mutable std::vector<float> weights_; // scratch for blend-tree weights
    mutable std::vector<std::string> warned_;
    EventHandle animationHook_ = 0, lookAtHook_ = 0;
    bool hooked_ = false;
};

} // namespace engine
