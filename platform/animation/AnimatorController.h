#pragma once
// The state machine an animator runs, as loaded from a controller file
// (content/animation/controllers): parameters, states playing a clip or a 2D blend tree, and
// transitions from a state or from any state. Immutable once loaded; animators share it.
#include "platform/animation/AnimationClip.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.f; // bools and triggers: 0 or 1
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;
};

struct AnimatorTransition {
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;    // normalised time of the source state after which it may fire
    float duration = 0.1f;            // cross-fade, seconds
    float offset = 0.f;               // normalised start time in the destination
    bool canTransitionToSelf = false; // any-state transitions only
};

struct BlendMotion {
    std::shared_ptr<const AnimationClip> clip;
    Vec2 position{0};
};

struct AnimatorState {
    std::string name;
    std::string tag;
    float speed = 1.f;
    std::shared_ptr<const AnimationClip> clip; // a clip state, or
    std::vector<BlendMotion> blend;            // a 2D blend tree over (blendX, blendY)
    int blendX = -1, blendY = -1;              // parameter indices
    int mirrorParameter = -1;                  // a bool parameter that mirrors the motion
    std::vector<AnimatorTransition> transitions;
    bool isBlendTree() const { return !blend.empty(); }
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    int defaultState = 0;

    int findState(std::string_view stateName) const;
    int findParameter(std::string_view parameterName) const;
};

// Weights of a 2D freeform (gradient band) blend of the motions at point p; they sum to 1.
void blendTreeWeights(const std::vector<BlendMotion>& motions, Vec2 p, std::vector<float>& weights);

} // namespace engine
