#pragma once
// Frame time as the game reads it: scaled and unscaled frame time, the time scale, the fixed
// physics step, time since the scene was loaded, and the real-time clock. The real-time clock is
// the sum of the frame times the loop fed in, so in headless runs it is virtual and exact.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Time {
  public:
    // Scaled frame time; inside a physics step it is the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    // Sets the time scale (0 freezes scaled time; negative values are taken as 0).
    static void setTimeScale(float scale);
    // A second factor on scaled time for short holds (a hit-stop), kept apart from the time scale
    // so that code which reads or eases the time scale (slow motion) is not disturbed by it and
    // the two multiply instead of overwriting each other. 1 is no hold.
    static float holdScale();
    static void setHoldScale(float scale);
    // Pauses that stop scaled time whatever the time scale is (a screen waiting for the player,
    // an advertisement, the window in the background). Each is held by its own name until its
    // holder lets go, so one holder's end never lifts another's pause, and the time scale's own
    // writers (slow motion easing back) cannot lift any. Pausing a held name again does nothing.
    static void pause(std::string_view holder);
    static void resume(std::string_view holder);
    static bool paused();
    static bool pausedBy(std::string_view holder);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    // Scaled time since start.
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static double timeSinceLevelLoad();
    static long long frameCount();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static bool inFixedStep();
    // Longest frame the simulation accepts (longer ones are cut, as after a stall).
    static constexpr float kMaximumDeltaTime = 1.f / 3.f;

    // The clocks as they stand (every time, scale, pause and the physics step's leftover), to
    // start a stretch of play again from the very same moment: a replay of a part of the run.
    // The frame count and the frame-rate target are not part of it.
    struct Clock {
        float timeScale = 1, holdScale = 1, fixedDeltaTime = 0.02f;
        double time = 0, unscaledTime = 0, realtime = 0, levelLoadTime = 0, fixedAccumulator = 0;
        std::vector<std::string> pauses;
    };
    static Clock clock();
    static void setClock(const Clock& clock);

  private:
    friend class World;
    struct State {
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, holdScale = 1, fixedDeltaTime = 0.02f;
        double time = 0, unscaledTime = 0, realtime = 0, levelLoadTime = 0;
        double fixedAccumulator = 0;
        long long frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
        std::vector<std::string> pauses; // who holds a pause, in the order they paused
    };
    static State& state();
};

} // namespace engine
