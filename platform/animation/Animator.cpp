/*
 * Runs a controller's state machine on a bound skeleton. Each evaluation tests the transitions
 * first, then advances the playing state (and the one fading in), samples them into pose_, writes
 * the bones and passes the horizontal travel on to the body. Parameters of all types are kept as
 * floats in values_, in the order of the controller's parameter list, so one index serves both;
 * conditions, blend points and mirroring read them there. The look-at pass runs in a later frame
 * phase because it turns bones the evaluation has just written.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace engine {
namespace {
const char* typeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}
// The rotation that turns direction a onto direction b (both unit length).
Quat fromTo(Vec3 a, Vec3 b) {
    // Nearly equal directions give a cross product close to zero, which can't be normalised into
    // an axis.
    float d = glm::dot(a, b);
    if (d > 0.99999f) return math::identity();
    Vec3 axis = glm::cross(a, b);
    // Opposite directions have no unique axis, so a perpendicular one is built from a fixed
    // direction that isn't parallel to a. For a = (0,0,1) and b = (0,0,-1) this gives a half turn.
    if (glm::length(axis) < 1e-6f)
        axis = std::fabs(a.x) < 0.9f ? glm::cross(a, math::kRight) : glm::cross(a, math::kUp);
    // Rounding can push the dot product just below -1, where acos would return NaN.
    return glm::angleAxis(std::acos(std::clamp(d, -1.f, 1.f)), glm::normalize(axis));
}
} // namespace

// --- set-up ---------------------------------------------------------------------------------

bool Animator::setController(std::string_view name) {
    AnimationLibrary::instance().ensureLoaded();
    auto c = AnimationLibrary::instance().controller(name);
    // An unknown name leaves the present controller and its playback as they were.
    if (!c) {
        log::warning("Animator: no controller named \"" + std::string(name) + "\"");
        return false;
    }
    setController(std::move(c));
    return true;
}

// Starts from scratch: values set on the previous controller are lost and any fade is dropped. A
// null controller leaves the state at -1 with no values, and evaluate then does nothing.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    current_ = next_ = {};
    inTransition_ = false;
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        values_.push_back(p.defaultValue);
    current_.state = controller_->defaultState;
}

void Animator::awake() {
    bindSkeleton();
}

void Animator::bindSkeleton() {
    // Old bindings go first, so a bone that has left the hierarchy isn't kept.
    bones_.fill({});
    // Breadth first, so the nearest bone of a name wins; the physical ragdoll is not ours.
    std::deque<Transform*> queue(transform().children().begin(), transform().children().end());
    while (!queue.empty()) {
        Transform* t = queue.front();
        queue.pop_front();
        // Skipping before the children are queued leaves out the whole subtree, not just this
        // object.
        if (t->gameObject().name() == "Ragdoll") continue;
        if (auto b = skeleton::boneFromName(t->gameObject().name());
            b && !bones_[static_cast<std::size_t>(*b)])
            bones_[static_cast<std::size_t>(*b)] = t;
        // Children are queued even below objects that aren't bones, so helper objects between
        // bones do no harm.
        for (Transform* c : t->children())
            queue.push_back(c);
    }
}

void Animator::onEnable() {
    // A second subscription would advance the animation twice in a frame and lose the first
    // handle.
    if (hooked_) return;
    World& w = World::current();
    // The handler holds a plain pointer to this animator, so the subscription must end before the
    // animator does.
    animationHook_ = w.hook(FramePhase::Animation).subscribe([this] {
        if (!isActiveAndEnabled()) return;
        float dt =
            updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        evaluate(dt * speed_);
    });
    lookAtHook_ = w.hook(FramePhase::AfterAnimation).subscribe([this] {
        if (isActiveAndEnabled()) runLookAtPass();
    });
    hooked_ = true;
}

void Animator::onDisable() {
    if (!hooked_) return;
    World& w = World::current();
    w.hook(FramePhase::Animation).unsubscribe(animationHook_);
    w.hook(FramePhase::AfterAnimation).unsubscribe(lookAtHook_);
    hooked_ = false;
}

// --- parameters -----------------------------------------------------------------------------

void Animator::warnOnce(const std::string& text) const {
    // The whole text is the key, so the same name can be reported once as missing and once for
    // each wrong type. The list is mutable because const getters warn too.
    if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
    warned_.push_back(text);
    log::warning(text);
}

int Animator::parameterSlot(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) return -1;
    // The index found here is valid for values_ as well, since setController fills it in parameter
    // order.
    int i = controller_->findParameter(name);
    if (i < 0) {
        warnOnce("Animator: parameter \"" + std::string(name) + "\" does not exist");
        return -1;
    }
    // Types must match exactly: setBool on a trigger is refused, although both are stored as 0 or
    // 1.
    if (controller_->parameters[static_cast<std::size_t>(i)].type != type) {
        warnOnce("Animator: parameter \"" + std::string(name) + "\" is not of type " + typeName(type));
        return -1;
    }
    return i;
}

void Animator::setFloat(std::string_view name, float value) {
    // NaN and infinity are dropped and the old value stays, so the setter can't bring them into
    // conditions or blend points.
    if (int i = parameterSlot(name, AnimatorParameterType::Float); i >= 0 && std::isfinite(value))
        values_[static_cast<std::size_t>(i)] = value;
}
void Animator::setInteger(std::string_view name, int value) {
    // Whole numbers are exact in a float up to 16777216; beyond that, neighbouring integers can
    // read back as the same value.
    if (int i = parameterSlot(name, AnimatorParameterType::Int); i >= 0)
        values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameterSlot(name, AnimatorParameterType::Bool); i >= 0)
        values_[static_cast<std::size_t>(i)] = value ? 1.f : 0.f;
}
void Animator::setTrigger(std::string_view name) {
    // A trigger is a flag, not a counter: setting it twice before a transition takes it still
    // fires one transition.
    if (int i = parameterSlot(name, AnimatorParameterType::Trigger); i >= 0)
        values_[static_cast<std::size_t>(i)] = 1.f;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = parameterSlot(name, AnimatorParameterType::Trigger); i >= 0)
        values_[static_cast<std::size_t>(i)] = 0.f;
}
float Animator::getFloat(std::string_view name) const {
    int i = parameterSlot(name, AnimatorParameterType::Float);
    return i < 0 ? 0.f : values_[static_cast<std::size_t>(i)];
}
int Animator::getInteger(std::string_view name) const {
    int i = parameterSlot(name, AnimatorParameterType::Int);
    return i < 0 ? 0 : static_cast<int>(values_[static_cast<std::size_t>(i)]);
}
bool Animator::getBool(std::string_view name) const {
    int i = parameterSlot(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.f;
}

// --- states ---------------------------------------------------------------------------------

void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) return;
    int s = controller_->findState(stateName);
    if (s < 0 || layer != 0) {
        warnOnce("Animator: no state \"" + std::string(stateName) + "\" on layer " + std::to_string(layer));
        return;
    }
    // Must be compared before current_ changes. Replaying the current state with kKeepTime carries
    // on at its present phase, while another state starts at 0; an explicit time applies in both
    // cases.
    bool same = current_.state == s;
    current_.state = s;
    if (normalizedTime != kKeepTime)
        current_.normalizedTime = normalizedTime;
    else if (!same)
        current_.normalizedTime = 0.f;
    inTransition_ = false;
}

void Animator::crossFade(std::string_view stateName, float duration, int layer) {
    if (!controller_) return;
    int s = controller_->findState(stateName);
    if (s < 0 || layer != 0) {
        warnOnce("Animator: no state \"" + std::string(stateName) + "\" on layer " + std::to_string(layer));
        return;
    }
    // The transition has no conditions, so it spends no triggers, and its default offset starts
    // the target at 0. A duration of zero or less switches at once.
    AnimatorTransition t;
    t.to = s;
    t.duration = duration;
    beginTransition(t);
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    if (!controller_ || layer != 0 || current_.state < 0) return {};
    const auto& s = controller_->states[static_cast<std::size_t>(current_.state)];
    // The name and tag are views into the controller's strings, so they must not be kept longer
    // than the controller.
    return {s.name, s.tag, current_.normalizedTime, stateLength(current_.state)};
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
    // next_ keeps its old contents after a fade ends, so inTransition_ decides whether they mean
    // anything.
    if (!controller_ || layer != 0 || !inTransition_) return {};
    const auto& s = controller_->states[static_cast<std::size_t>(next_.state)];
    return {s.name, s.tag, next_.normalizedTime, stateLength(next_.state)};
}

bool Animator::isInTransition(int layer) const {
    return layer == 0 && inTransition_;
}

Vec2 Animator::blendPoint(const AnimatorState& s) const {
    // For blend trees only: the indices default to -1 and are used here without a check.
    return {values_[static_cast<std::size_t>(s.blendX)], values_[static_cast<std::size_t>(s.blendY)]};
}

float Animator::stateLength(int state) const {
    const auto& s = controller_->states[static_cast<std::size_t>(state)];
    if (!s.isBlendTree()) return s.clip->length;
    // A tree's length is the weighted mean of its clips, so it changes with the blend point.
    // Weights 0.25 and 0.75 on clips of 1.2 s and 0.8 s give 0.3 + 0.6 = 0.9 s. This overwrites
    // weights_, so callers can't rely on its earlier contents.
    blendTreeWeights(s.blend, blendPoint(s), weights_);
    float len = 0.f;
    for (std::size_t i = 0; i < s.blend.size(); ++i)
        len += weights_[i] * s.blend[i].clip->length;
    // The floor keeps advance from dividing by zero.
    return std::max(len, 1e-3f);
}

bool Animator::stateLoops(int state) const {
    const auto& s = controller_->states[static_cast<std::size_t>(state)];
    // Blend trees count as looping whatever their clips say, which matters for exit times.
    return s.isBlendTree() || s.clip->loop;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold; an empty list holds at once, so a transition with just an exit
    // time fires as soon as that is reached.
    for (const auto& c : t.conditions) {
        float v = values_[static_cast<std::size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = v != 0.f;
            break;
        case AnimatorConditionMode::IfNot:
            ok = v == 0.f;
            break;
        case AnimatorConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = v < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = v == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = v != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::beginTransition(const AnimatorTransition& t) {
    // Triggers are spent by the transition that tested them.
    for (const auto& c : t.conditions)
        if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)] = 0.f;
    // Handling this case here also keeps transitionDuration_ above zero, since evaluate divides by
    // it.
    if (t.duration <= 0.f) {
        current_ = {t.to, t.offset};
        inTransition_ = false;
        return;
    }
    // current_ remains the source of the fade; evaluate moves next_ into it at the end.
    next_ = {t.to, t.offset};
    transitionElapsed_ = 0.f;
    transitionDuration_ = t.duration;
    inTransition_ = true;
}

bool Animator::tryTransitions() {
    // Any-state transitions go before the state's own, and within each list the first match wins,
    // so file order is priority.
    for (const auto& t : controller_->anyState) {
        // Without this, a condition that stays true would restart the state again and again.
        if (t.to == current_.state && !t.canTransitionToSelf) continue;
        if (conditionsHold(t)) {
            beginTransition(t);
            return true;
        }
    }
    const auto& s = controller_->states[static_cast<std::size_t>(current_.state)];
    float n = current_.normalizedTime;
    for (const auto& t : s.transitions) {
        if (t.exitTime) {
            float e = *t.exitTime;
            // In a looping state an exit time below 1 is a phase that comes round in each loop.
            // With e = 0.75, n = 0.8 passes, n = 1.3 doesn't (phase 0.3), and from n = 1.75 on it
            // has been reached for good. Otherwise n is compared directly, so e = 2 means two full
            // plays.
            bool reached =
                stateLoops(current_.state) && e < 1.f ? n - std::floor(n) >= e || n >= 1.f + e : n >= e;
            if (!reached) continue;
        }
        if (conditionsHold(t)) {
            beginTransition(t);
            return true;
        }
    }
    return false;
}

// --- evaluation -----------------------------------------------------------------------------

void Animator::advance(Playing& p, float dt, float& prevOut) {
    prevOut = p.normalizedTime;
    const auto& s = controller_->states[static_cast<std::size_t>(p.state)];
    // Time isn't wrapped, so loops can be counted: 0.1 s at speed 1 in a state 0.5 s long adds
    // 0.2.
    p.normalizedTime += dt * s.speed / stateLength(p.state);
}

void Animator::samplePlaying(const Playing& p, float prev, Pose& out, Vec3& travel) {
    const auto& s = controller_->states[static_cast<std::size_t>(p.state)];
    travel = Vec3(0);
    if (!s.isBlendTree()) {
        float len = s.clip->length;
        s.clip->sample(p.normalizedTime * len, out);
        // Both ends of the step are passed unwrapped, so a step from 0.95 to 1.05 keeps its order
        // across the loop point.
        travel = s.clip->travel(prev * len, p.normalizedTime * len);
    } else {
        // Every motion plays at the same phase, so their steps stay in step.
        blendTreeWeights(s.blend, blendPoint(s), weights_);
        bool first = true;
        float accumulated = 0.f;
        for (std::size_t i = 0; i < s.blend.size(); ++i) {
            float w = weights_[i];
            if (w <= 1e-4f) continue;
            const AnimationClip& clip = *s.blend[i].clip;
            // The first motion that counts is sampled straight into the result; later ones go
            // through scratch_ and are blended in.
            Pose& target = first ? out : scratch_;
            clip.sample(p.normalizedTime * clip.length, target);
            travel += w * clip.travel(prev * clip.length, p.normalizedTime * clip.length);
            accumulated += w;
            // Dividing by the weight so far gives each motion its right share in a chain of
            // two-way blends. Weights 0.5, 0.3 and 0.2 blend in at 0.3 / 0.8 = 0.375 and then 0.2
            // / 1.0 = 0.2, which leaves the first motion 0.625 * 0.8 = 0.5.
            if (!first) blendPose(out, scratch_, w / accumulated);
            first = false;
        }
    }
    // The sideways travel flips with the pose, or the body would drift against its own steps.
    if (s.mirrorParameter >= 0 && values_[static_cast<std::size_t>(s.mirrorParameter)] != 0.f) {
        out = mirrorPose(out);
        travel.x = -travel.x;
    }
}

void Animator::evaluate(float dt) {
    if (!controller_ || current_.state < 0) return;
    // A bad or negative step becomes zero: time holds, but the pose is still sampled and written.
    if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;
    // Nothing is tested during a fade, so a trigger set meanwhile waits for the first evaluation
    // after it.
    if (!inTransition_) tryTransitions();

    float prevCurrent = 0.f, prevNext = 0.f;
    advance(current_, dt, prevCurrent);
    Vec3 travel(0);
    samplePlaying(current_, prevCurrent, pose_, travel);
    if (inTransition_) {
        advance(next_, dt, prevNext);
        // A separate pose is needed because samplePlaying uses scratch_ itself when the target is
        // a blend tree.
        Pose target;
        Vec3 nextTravel(0);
        samplePlaying(next_, prevNext, target, nextTravel);
        transitionElapsed_ += dt;
        // A fade of 0.1 s in steps of 0.025 s gives 0.25, 0.5, 0.75 and 1; the first step already
        // counts in the evaluation that began it.
        float w = std::clamp(transitionElapsed_ / transitionDuration_, 0.f, 1.f);
        blendPose(pose_, target, w);
        travel = glm::mix(travel, nextTravel, w);
        if (w >= 1.f) {
            // The target keeps the time it reached while fading in, so its motion runs on without
            // a jump.
            current_ = next_;
            inTransition_ = false;
        }
    }
    writePose();
    // Vertical travel is left out because writePose already puts the height on the hips bone.
    moveRoot(Vec3(travel.x, 0.f, travel.z), dt);
}

void Animator::writePose() {
    for (int i = 0; i < kBoneCount; ++i) {
        Transform* t = bones_[static_cast<std::size_t>(i)].get();
        if (!t) continue;
        t->setLocalRotation(pose_.rotations[static_cast<std::size_t>(i)]);
        // The hips take their height only; writing x and z too would apply the travel a second
        // time, on top of the root motion.
        if (i == static_cast<int>(HumanBone::Hips)) t->setLocalPosition(Vec3(0.f, pose_.hips.y, 0.f));
    }
}

void Animator::setLookAtWeight(float weight, float bodyWeight, float headWeight) {
    lookWeight_ = math::clamp01(weight);
    lookBodyWeight_ = math::clamp01(bodyWeight);
    lookHeadWeight_ = math::clamp01(headWeight);
}

void Animator::runLookAtPass() {
    // Handlers run before the weight is read, so what they set counts in this pass.
    onLookAtPass.invoke(*this);
    float weight = lookWeight_;
    // Cleared before the early return, so a pass without a head or a usable point spends the
    // weight too.
    lookWeight_ = 0.f; // one pass only
    Transform* head = bone(HumanBone::Head);
    if (weight <= 0.f || !head || !math::isFinite(lookAtPosition_)) return;
    auto turnTowards = [&](Transform* t, float share, float maxDegrees) {
        if (!t || share <= 0.f) return;
        // Measured from the head for each bone, since turning the spine or chest has already moved
        // it.
        Vec3 to = lookAtPosition_ - head->position();
        if (glm::length(to) < 1e-4f) return;
        Quat delta = fromTo(glm::normalize(head->forward()), glm::normalize(to));
        float angle = glm::degrees(glm::angle(delta));
        // The limit applies before the share. At 90 degrees off, with weight 1 and body weight
        // 0.5, the spine turns min(90, 40) * 0.25 = 10 degrees.
        float limited = std::min(angle, maxDegrees) * share;
        // A rotation this small has no dependable axis.
        if (angle < 1e-3f) return;
        Quat step = glm::angleAxis(glm::radians(limited), glm::normalize(glm::axis(delta)));
        // The step is in world space, so it multiplies from the left; normalising stops rounding
        // errors from building up.
        t->setRotation(glm::normalize(step * t->rotation()));
    };
    // The body takes its share first (spine and chest half each), the head the rest.
    turnTowards(bone(HumanBone::Spine), weight * lookBodyWeight_ * 0.5f, 40.f);
    turnTowards(bone(HumanBone::Chest), weight * lookBodyWeight_ * 0.5f, 40.f);
    turnTowards(head, weight * lookHeadWeight_, 80.f);
}

void Animator::moveRoot(Vec3 localTravel, float dt) {
    // Clips are authored for a fighter of scale 1; a bigger one takes longer strides.
    deltaPosition_ = transform().rotation() * (localTravel * transform().lossyScale().x);
    // deltaPosition_ is already stored, so the game can read the travel and move the object itself
    // with root motion off. The dt test also guards the division below.
    if (!applyRootMotion_ || dt <= 0.f) return;
    Rigidbody* rb = getComponent<Rigidbody>();
    if (rb && rb->isActiveAndEnabled() && !rb->isKinematic()) {
        // The body walks at the clip's pace through the simulation (so walls and other fighters
        // stop it); falling stays with gravity.
        Vec3 v = deltaPosition_ / dt;
        rb->setVelocity(Vec3(v.x, rb->velocity().y, v.z));
        return;
    }
    // Comes after the branch for simulated bodies on purpose: there, zero travel must still set
    // the horizontal velocity to zero.
    if (glm::dot(deltaPosition_, deltaPosition_) == 0.f) return;
    if (rb && rb->isActiveAndEnabled())
        rb->movePosition(rb->position() + deltaPosition_);
    else
        transform().setPosition(transform().position() + deltaPosition_);
}

} // namespace engine
