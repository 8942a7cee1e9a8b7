#pragma once
// Watching a replay in the window: Space or P pauses and resumes, Right or . steps one frame
// while paused, 1 / 2 / 3 play at 0.25x / 1x / 4x. While paused, dragging with the mouse orbits
// the camera around what it looks at and the wheel moves it nearer or further; the game's own
// camera pose comes back before the next frame runs, so watching never changes the run. The top
// left corner shows the replay's time, its length and the speed.
#include "platform/app/ReplaySession.h"
#include "platform/app/Window.h"

namespace engine {

class ReplayControls {
  public:
    // Reads the controls among this poll's events and says how many recorded frames are due in
    // a display frame that took `wallSeconds`.
    int framesDue(const WindowEvents& events, float wallSeconds, const ReplaySession& session);
    // Before a frame runs: the game's camera pose returns if the camera was orbited.
    void restoreCamera();
    // The HUD line for the current state.
    void showTime(const ReplaySession& session) const;

    bool paused() const { return paused_; }
    float speed() const { return speed_; }

    // Most frames run in one display frame (a slow machine at 4x falls behind instead of stalling).
    static constexpr int kMaxFramesPerDisplay = 16;

  private:
    void orbit(const WindowEvents& events);

    bool paused_ = false;
    float speed_ = 1.f;
    double due_ = 0; // real seconds of replay owed to the screen
    bool stepRequested_ = false;
    // Orbit of the camera while paused.
    bool orbiting_ = false;
    bool dragging_ = false;
    Vec2 lastPointer_{0};
    Vec3 savedLocalPosition_{0};
    Quat savedLocalRotation_ = math::identity();
    Vec3 pivot_{0};
    float yaw_ = 0, pitch_ = 0, distance_ = 6;
};

} // namespace engine
