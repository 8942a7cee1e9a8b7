#include "platform/app/Application.h"

#include "platform/app/FrameStats.h"
#include "platform/app/QuitSignals.h"
#include "platform/app/ReplayControls.h"
#include "platform/app/ReplaySession.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/ServiceMode.h"
#include "platform/ui/UiDump.h"
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>

#ifdef __EMSCRIPTEN__

#include <cmath>
#include <emscripten.h>
#endif

namespace engine {
namespace {

constexpr float kHeadlessStep = 1.f / 60.f;

bool profileWritable(const std::filesystem::path& folder, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        why = "permission denied";
        return false;
    }
    return true;
}

bool quitNow(const AppOptions& o) {
    return World::current().quitRequested() || quitSignal() != 0 ||
           (o.frames && Time::frameCount() >= *o.frames);
}

float headlessStep() {
    int target = Time::targetFrameRate();
    return target > 0 ? 1.f / static_cast<float>(target) : kHeadlessStep;
}

// A replay is over when its frames are played, or its --until-level has ended.
bool replayOver(const ReplaySession& session) {
    return session.stopRequested() || (session.replaying() && !session.hasNextFrame());
}

// The scene, then the UI over it, at the end of each frame (the Render phase) unless `skip` is set
// (frames that a fast replay runs between two pictures).
EventHandle drawEachFrame(Window& window, const bool& skip) {
    Renderer::init();
    UiRenderer::init();
    return World::current().hook(FramePhase::Render).subscribe([&window, &skip] {
        if (skip) return;
        const int w = window.pixelWidth(), h = window.pixelHeight();
        Renderer::renderFrame(w, h);
        UiRenderer::draw(w, h);
    });
}

void drawNow(Window& window) {
    const int w = window.pixelWidth(), h = window.pixelHeight();
    Renderer::renderFrame(w, h);
    UiRenderer::draw(w, h);
}

bool writeScreenshot(Window& window, const std::string& path) {
    const int w = window.pixelWidth(), h = window.pixelHeight();
    return writePng(path, w, h, Renderer::readScreen(w, h));
}

// Plays the replay's frames at the pace the controls ask for; draws once per display frame.
void replayInWindow(Window& window, const AppOptions& o, const WindowEvents& events, float wallSeconds,
                    ReplaySession& session, ReplayControls& controls, bool& skipDrawing) {
    // A picture for a bug report (--until-level with --screenshot) need not wait for real time.
    const bool fastForward = o.untilLevel && !o.screenshot.empty();
    const int due = fastForward ? static_cast<int>(std::min<std::size_t>(session.framesLeft(), 600))
                                : controls.framesDue(events, wallSeconds, session);
    for (int i = 0; i < due && !quitNow(o) && !replayOver(session); ++i) {
        controls.restoreCamera();
        skipDrawing = i + 1 < due;
        session.runFrame(session.nextDeltaTime(), session.nextEvents());
        if (skipDrawing && (quitNow(o) || replayOver(session))) {
            skipDrawing = false;
            drawNow(window); // the last frame is the one to see (and to photograph)
        }
    }
    skipDrawing = false;
    controls.showTime(session);
    if (due == 0) drawNow(window);
}

// Runs frames in the window until the game quits or the replay is over; false when the
// screenshot asked for could not be written.
[[maybe_unused]] bool runWindowed(Window& window, const AppOptions& o, ReplaySession& session,
                                  FrameStats* stats) {
    bool screenshotOk = true;
    bool skipDrawing = false;
    const EventHandle drawing = drawEachFrame(window, skipDrawing);
    ReplayControls controls;
    WindowEvents events;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quitNow(o) && !replayOver(session)) {
        if (stats) stats->beginFrame();
        events.clear();
        if (!window.pollEvents(events)) break;
        auto frameStart = Clock::now();
        float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        if (session.replaying())
            replayInWindow(window, o, events, dt, session, controls, skipDrawing);
        else
            session.runFrame(dt, events.device);
        if (!o.screenshot.empty() && (quitNow(o) || replayOver(session)))
            screenshotOk = writeScreenshot(window, o.screenshot);
        window.present();
        if (stats) stats->endFrame();
        int target = Time::targetFrameRate();
        if (target > 0) {
            auto frameEnd = frameStart + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    UiRenderer::setOverlayText("");
    World::current().hook(FramePhase::Render).unsubscribe(drawing);
    return screenshotOk;
}

// The session scheduler's run while the game is closed: shows the reminders that are due (over
// D-Bus), hands the next one over and ends.
int deliverReminders() {
    services::setHeadless(false);
    int shown = 0;
    const EventHandle counting =
        LocalNotifications::received().subscribe([&](const LocalNotification&) { ++shown; });
    LocalNotifications::deliverDue(); // the first use shows what fell due
    LocalNotifications::received().unsubscribe(counting);
    LocalNotifications::handOver();
    log::info("Reminders: " + std::to_string(shown) + " shown");
    Prefs::close();
    return 0;
}

// The keys of values that could not be saved, as one list for the player.
std::string keyList(const std::vector<std::string>& keys) {
    std::string list;
    for (const std::string& key : keys)
        list += (list.empty() ? "" : ", ") + (key.rfind("kept copy of ", 0) == 0 ? key : "'" + key + "'");
    return list;
}

// Values that still wait to be written at quit get more time; in a window the player sees what
// waits and why meanwhile.
void waitForSaves(Window* window) {
    if (Prefs::flush(std::chrono::milliseconds(500))) return;
    constexpr std::chrono::seconds kWait{10};
    log::warning("Waiting up to " + std::to_string(kWait.count()) + " s to save " +
                 std::to_string(Prefs::pendingWrites()) + " values: " + Prefs::writeProblem());
    if (!window) return; // Prefs::close waits as long
    const auto until = std::chrono::steady_clock::now() + kWait;
    WindowEvents events;
    while (std::chrono::steady_clock::now() < until && !Prefs::flush(std::chrono::milliseconds(100))) {
        UiRenderer::setOverlayText("Saving your progress: " + std::to_string(Prefs::pendingWrites()) +
                                   " values wait to be written. " + Prefs::writeProblem());
        events.clear();
        window->pollEvents(events);
        drawNow(*window);
        window->present();
    }
    UiRenderer::setOverlayText("");
    Prefs::setCloseWait(std::chrono::milliseconds(500)); // the wait is over
}

// Everything after the last frame: the UI dump, the exit code, the closing pause, the devices let go.
int shutDown(std::unique_ptr<Window>& window, ReplaySession& session, const AppOptions& o,
             bool screenshotOk) {
    World& world = World::current();
    // The UI of the last frame, as data; one that cannot be written fails the run like a screenshot.
    const bool uiDumpOk = o.uiDump.empty() || writeUiDump(o.uiDump);
    // A screenshot that was asked for and not written fails the run (the error is logged).
    int exitCode = session.finish(world.exitCode() != 0      ? world.exitCode()
                                  : screenshotOk && uiDumpOk ? 0
                                                             : 1);
    if (int signal = quitSignal())
        log::info(std::string("Quitting on ") + (signal == SIGINT ? "SIGINT (Ctrl+C)" : "SIGTERM"));
    // Leaving the game is a pause that never ends: reminders get scheduled, state gets saved.
    world.notifyPause(true);
    LocalNotifications::handOver();
    waitForSaves(window.get());
    const long long frames = Time::frameCount();
    world.reset();
    if (window) {
        UiRenderer::shutdown();
        Renderer::shutdown();
    }
    window.reset();
    audio::close();
    const std::string problem = Prefs::writeProblem();
    const std::vector<std::string> lost = Prefs::close();
    if (!lost.empty()) {
        // Never a quiet loss: one line says what is not saved, and the run fails.
        std::fprintf(stderr, "tumblefist: progress not saved: %s (%s)\n", keyList(lost).c_str(),
                     problem.empty() ? "the store did not take them" : problem.c_str());
        if (exitCode == 0) exitCode = 1;
    }
    if (exitCode == 0) log::info("Clean quit after " + std::to_string(frames) + " frames");
    return exitCode;
}

#ifdef __EMSCRIPTEN__
// In the browser the page owns the loop: it calls one frame per animation frame, and the
// application's state lives on between the calls.
struct BrowserLoop {
    std::unique_ptr<Window> window;
    const AppOptions* options = nullptr;
    ReplaySession* session = nullptr;
    EventHandle drawing;
    bool skipDrawing = false;
    WindowEvents events;
    double last = 0;
    // Frame times of the scene on screen, logged every kStatsWindow frames; a new scene starts
    // a new count (loading frames are not fight frames).
    static constexpr std::size_t kStatsWindow = 600;
    FrameStats frameStats;
    std::string statsScene;
    std::string scene; // the scene of the last frame drawn
};

BrowserLoop& browserLoop() {
    static BrowserLoop* loop = new BrowserLoop;
    return *loop;
}

void browserFrame() {
    BrowserLoop& l = browserLoop();
    World& world = World::current();
    l.frameStats.beginFrame();
    l.events.clear();
    if (quitNow(*l.options) || !l.window->pollEvents(l.events)) {
        emscripten_cancel_main_loop();
        world.hook(FramePhase::Render).unsubscribe(l.drawing);
        shutDown(l.window, *l.session, *l.options, true);
        return;
    }
    const double now = emscripten_get_now();
    const float dt = static_cast<float>((now - l.last) / 1000.0);
    l.last = now;
    // The bot plays in game time, one step a frame as in a headless run, so a page with
    // ?autoplay=1&seed=S plays the same fight as --headless --autoplay --seed S however fast the
    // browser draws; a player plays in real time.
    l.session->runFrame(l.options->autoplay ? headlessStep() : dt, l.events.device);
    const std::string& scene = world.activeScene().name;
    if (scene != l.scene) { // the page clock counts from the moment the page was opened
        l.scene = scene;
        log::info("First frame of scene '" + scene + "' drawn " + std::to_string(std::lround(now)) +
                  " ms after the page opened");
    }
    if (scene != l.statsScene) {
        l.frameStats.clear();
        l.statsScene = scene;
    }
    l.frameStats.endFrame();
    if (l.frameStats.frames() < BrowserLoop::kStatsWindow) return;
    log::info(l.frameStats.summary(scene));
    l.frameStats.clear();
}

// Never returns: the page calls browserFrame from now on.
void runInBrowser(std::unique_ptr<Window> window, const AppOptions& o, ReplaySession& session) {
    BrowserLoop& l = browserLoop();
    l.window = std::move(window);
    l.options = &o;
    l.session = &session;
    l.drawing = drawEachFrame(*l.window, l.skipDrawing);
    l.last = emscripten_get_now();
    emscripten_set_main_loop(browserFrame, 0, true);
}
#endif

} // namespace

Application::Application() = default;

Application::~Application() {
    EngineScope scope(engine_);
    session_.reset();
    window_.reset();
}

std::optional<int> Application::start(int argc, char** argv, const AppConfig& config) {
    engine_.makeCurrent();
    config_ = &config;
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseCommandLine(args, config.gameFlags);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tumblefist: %s\n\n%s", parsed.error.c_str(),
                     usageText(config.gameFlags).c_str());
        return 2;
    }
    AppOptions& o = AppOptions::current();
    o = parsed.options;
    if (o.help) {
        std::fputs(usageText(config.gameFlags).c_str(), stdout);
        return 0;
    }
    session_ = std::make_unique<ReplaySession>();
    ReplaySession& session = *session_;
    if (std::string message; !session.load(o, message)) {
        std::fprintf(stderr, "tumblefist: %s\n", message.c_str());
        return 2;
    }

    catchQuitSignals();
    std::string why;
    if (session.replaying()) {
        if (!session.openStore(o, why)) {
            std::fprintf(stderr, "tumblefist: the replay's preference store cannot be made (%s)\n",
                         why.c_str());
            return 1;
        }
    } else {
        const std::filesystem::path profile =
            o.profile.empty() ? defaultProfileFolder() : std::filesystem::path(o.profile);
        if (profile.empty()) {
            std::fprintf(stderr,
                         "tumblefist: neither HOME nor XDG_DATA_HOME names an absolute folder, so there is "
                         "no folder for the saves; set HOME or give one with --profile DIR\n");
            return 1;
        }
        if (!profileWritable(profile, why)) {
            std::fprintf(stderr, "tumblefist: the profile folder %s cannot be written (%s)\n",
                         profile.c_str(), why.c_str());
            return 1;
        }
        // A store that is locked, busy, out of disk or in use by another game is left as it is;
        // the store has logged the one line that says why.
        if (!session.openStore(o, why)) return 1;
    }
    if (o.deliverReminders) return deliverReminders(); // no window, no game
    // The screen's size: the window's, or the one asked for headless.
    const auto [screenWidth, screenHeight] =
        o.screen.value_or(std::pair{Screen::kDefaultWidth, Screen::kDefaultHeight});
    if (o.headless) Screen::setSize(screenWidth, screenHeight);
    if (!o.headless) {
        std::string error;
        window_ = Window::open(config.title, screenWidth, screenHeight, error);
        if (!window_) {
            std::fprintf(
                stderr,
                "tumblefist: no display to open a window on (%s); run with --headless to play without one\n",
                error.c_str());
            return 1;
        }
    }

    // What the command line says of the display wins over what the window finds, also after a
    // resize.
    if (window_) {
        window_->keepDisplay(o.scale, o.safeArea);
    } else {
        if (o.scale) Screen::setScale(*o.scale);
        if (o.safeArea) Screen::setSafeAreaInsets(*o.safeArea);
    }

    // Sound: the real device in a window, OpenAL's null output headless (the game runs either way).
    audio::open(window_ ? audio::Output::Device : audio::Output::Null);
    // Services reach the desktop (rumble, browser, notifications) only from a window, and never
    // from a replay: watching a run again must not open pages or send notifications.
    services::setHeadless(!window_ || session.replaying());
    LocalNotifications::takeBack(); // the game shows its own from now on
    if (!session.begin(o, !window_, why)) {
        std::fprintf(stderr, "tumblefist: the replay %s cannot be written (%s)\n", o.record.c_str(),
                     why.c_str());
        return 1;
    }
    addEngineStateSources();

    World& world = World::current();
    // Input is read first in each frame, before the UI routes the pointer.
    Input::installFrameHook();
    // What the store's writer found, and what waited for its writes, on the main thread.
    world.hook(FramePhase::EndOfFrame).subscribe([] { Prefs::update(); });
    world.sceneLoaded().subscribe([](const SceneInfo& s) {
        log::info("Scene '" + s.name + "' loaded (build index " + std::to_string(s.buildIndex) + ")");
    });
    if (config.registerScenes) config.registerScenes();
    if (config.onStart) config.onStart(o);
    const std::string first = o.scene.empty() ? config.firstScene : o.scene;
    if (!world.hasScene(first)) {
        std::fprintf(stderr, "tumblefist: there is no scene named '%s'\n", first.c_str());
        return 1;
    }
    world.loadSceneNow(first);

    if (o.frameStats) stats_ = std::make_unique<FrameStats>();
    if (!window_ && !o.screenshot.empty())
        log::warning("--screenshot needs a window: a headless run draws nothing");
    return std::nullopt;
}

bool Application::over() const {
    return !session_ || quitNow(AppOptions::current()) || replayOver(*session_);
}

bool Application::step() {
    EngineScope scope(engine_);
    if (finished_ || over()) return false;
    if (stats_) stats_->beginFrame();
    if (session_->replaying())
        session_->runFrame(session_->nextDeltaTime(), session_->nextEvents());
    else
        session_->runFrame(headlessStep(), {});
    if (stats_) stats_->endFrame();
    return !over();
}

void Application::run() {
    EngineScope scope(engine_);
    if (!window_) {
        while (step()) {
        }
        return;
    }
#ifdef __EMSCRIPTEN__
    runInBrowser(std::move(window_), AppOptions::current(), *session_);
#else
    screenshotOk_ = runWindowed(*window_, AppOptions::current(), *session_, stats_.get());
#endif
}

int Application::finish() {
    EngineScope scope(engine_);
    finished_ = true;
    if (stats_) log::info(stats_->summary());
    return shutDown(window_, *session_, AppOptions::current(), screenshotOk_);
}

int runApplication(int argc, char** argv, const AppConfig& config) {
#ifdef __EMSCRIPTEN__
    // The page's loop outlives this function (see runInBrowser), and with it the game.
    Application& app = *new Application;
#else
    Application app;
#endif
    if (std::optional<int> code = app.start(argc, argv, config)) return *code;
    app.run();
    return app.finish();
}

bool applicationCanQuit() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

} // namespace engine
