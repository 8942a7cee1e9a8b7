/*
 * Reads and changes the clock values held in one State of the current Engine, so a call acts on
 * whichever engine is current. Scales and the fixed step are filtered on the way in, which keeps
 * NaN, infinities and negative values out through those setters. Pausing is a list of holder names
 * kept apart from the time scale.
 */
#include "platform/scene/Time.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

Time::State& Time::state() {
    return Engine::current().get<State>();
}

Time::Clock Time::clock() {
    const State& s = state();
    // The values are positional, so their order must match Clock. The frame count, frame deltas
    // and target rate are not part of it.
    return {s.timeScale, s.holdScale,     s.fixedDeltaTime,   s.time,  s.unscaledTime,
            s.realtime,  s.levelLoadTime, s.fixedAccumulator, s.pauses};
}

void Time::setClock(const Clock& c) {
    State& s = state();
    s.timeScale = c.timeScale;
    s.holdScale = c.holdScale;
    s.fixedDeltaTime = c.fixedDeltaTime;
    s.time = c.time;
    s.unscaledTime = c.unscaledTime;
    s.realtime = c.realtime;
    s.levelLoadTime = c.levelLoadTime;
    s.fixedAccumulator = c.fixedAccumulator;
    s.pauses = c.pauses;
}

float Time::deltaTime() {
    // Lets the same movement code run in fixedUpdate and update.
    return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::setTimeScale(float scale) {
    state().timeScale = (std::isfinite(scale) && scale > 0) ? scale : 0.f;
}
float Time::holdScale() {
    return state().holdScale;
}
void Time::setHoldScale(float scale) {
    // Can slow time but not speed it up: 0.25 stays, 1.5 becomes 1, and -1 or NaN becomes 0.
    state().holdScale = (std::isfinite(scale) && scale > 0) ? std::min(scale, 1.f) : 0.f;
}
void Time::pause(std::string_view holder) {
    // A holder is listed once, so one resume undoes repeated pauses by the same name, while other
    // holders keep time paused.
    if (!pausedBy(holder)) state().pauses.emplace_back(holder);
}
void Time::resume(std::string_view holder) {
    std::erase(state().pauses, holder);
}
bool Time::paused() {
    return !state().pauses.empty();
}
bool Time::pausedBy(std::string_view holder) {
    const auto& p = state().pauses;
    return std::find(p.begin(), p.end(), holder) != p.end();
}
float Time::fixedDeltaTime() {
    return state().fixedDeltaTime;
}
void Time::setFixedDeltaTime(float step) {
    // A bad step is ignored and the old one kept, unlike the scales, which fall to 0.
    if (std::isfinite(step) && step > 0) state().fixedDeltaTime = step;
}
double Time::time() {
    return state().time;
}
double Time::unscaledTime() {
    return state().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return state().realtime;
}
double Time::timeSinceLevelLoad() {
    return state().time - state().levelLoadTime;
}
long long Time::frameCount() {
    return state().frameCount;
}
int Time::targetFrameRate() {
    return state().targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    state().targetFrameRate = fps;
}
bool Time::inFixedStep() {
    return state().inFixedStep;
}

} // namespace engine
