#pragma once
// Draws the scene with OpenGL: every enabled camera, render-texture cameras first, then the
// screen. Only the app calls init/renderFrame, once a window with a GL context exists; headless
// runs never do, so no GL call is made and components only keep their state.
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Camera;
class RenderTexture;

class Renderer {
  public:
    // Compiles the shaders on the current GL context. A shader that does not compile stops the
    // program with its compiler log.
    static void init();
    static bool initialized();
    // Frees every GPU object while the context still exists.
    static void shutdown();

    // Draws one frame into the screen of the given drawable size. Without any camera the
    // screen is cleared to the sky colour. A drawable of another shape than engine::Screen shows
    // the screen letterboxed (Screen::viewportIn), with bars of kBarColor beside it.
    static void renderFrame(int pixelWidth, int pixelHeight);
    static constexpr Color kBarColor{0.05f, 0.06f, 0.08f, 1.f};
    // Waits until everything drawn so far is on its target (benchmarks).
    static void finish();
    // The screen's current picture as RGBA8, rows from the top.
    static std::vector<std::uint8_t> readScreen(int pixelWidth, int pixelHeight);
    // What a camera last drew into a render texture, RGBA8 rows from the top (empty before).
    static std::vector<std::uint8_t> readTexture(const RenderTexture& texture);
    // The GL texture name of a render texture (for the UI to show it); 0 before it was drawn.
    static std::uintptr_t nativeTexture(const RenderTexture& texture);

    // Everything the enabled drawables of active objects in the camera's layers submit.
    static void collect(const Camera& camera, DrawList& list);

    // The passes of a camera's drawing, in order (for measuring what each one costs).
    enum Pass { kSkyPass, kBodyPass, kOutlinePass, kTransparentPass, kEffectPass, kPassCount };
    struct Stats {
        double submitMilliseconds = 0; // CPU time to collect the scene and issue the GL calls
        int drawCalls = 0;
        int meshes = 0;
        int effectTriangles = 0;
        long long meshTriangles = 0; // of the meshes drawn, outline hulls included
        int partlyDrawn = 0;         // batches left out of the rows a big box's face fills
        // With pass timing on: milliseconds each pass took until its pixels were done.
        double passMilliseconds[kPassCount] = {};
    };
    static const Stats& lastFrameStats();
    // Waits for the GPU after every pass and times it (benchmarks only: it stalls the pipeline).
    static void setPassTiming(bool on);
    // Whether a draw lying wholly behind a big box's face leaves out the rows where that face
    // fills the view from side to side (on by default; off only to compare the pictures).
    static void setHiddenRowCuts(bool on);
};

} // namespace engine
