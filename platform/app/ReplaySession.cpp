/*
 * Drives a run frame by frame in one of three modes: live, recording, or replaying a file. The
 * calls build on each other: load() decides whether this is a replay and rewrites the options,
 * openStore() and begin() then depend on that, runFrame() advances the world, and finish() settles
 * the exit code. While replaying, next_ counts the frames already checked and so is also the index
 * of the frame to play, while divergedAt_ keeps the first mismatch until exit. The calendar,
 * screen, random source and preference store are global, so the session sets them up before frames
 * run and the destructor releases the calendar pins.
 */
#include "platform/app/ReplaySession.h"

#include "platform/app/DeviceEvents.h"
#include "platform/assets/Resources.h"
#include "platform/core/CalendarClock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/StateHash.h"
#include "platform/physics/Physics.h"
#include "platform/scene/World.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#ifndef TF_GAME_VERSION
#define TF_GAME_VERSION "unknown"
#endif

namespace engine {
namespace {

std::string hex(std::uint64_t v) {
    return StateHash::toHex(v);
}

// A new empty folder of our own under the system's temporary folder.
std::filesystem::path makeTempFolder(std::string& why) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "tumblefist-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        why = std::strerror(errno);
        return {};
    }
    // mkdtemp has replaced the X's in place, so the string now holds the name of the folder it
    // created.
    return pattern;
}

// The cast drops any fraction of a clock tick. Recording and replay convert the same frame times
// the same way, so both calendars advance by equal steps.
std::chrono::system_clock::duration asClockDuration(double seconds) {
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

} // namespace

void addEngineStateSources() {
    StateHash::setSource("physics", [](StateHasher& h) { Physics::addStateTo(h); });
    // The draw count matters beside the seed: two runs with one seed that drew a different number
    // of values must not hash alike.
    StateHash::setSource("random", [](StateHasher& h) {
        h.add(Random::currentSeed());
        h.add(Random::draws());
    });
}

// The handler captures this, so the session has to stay at one address until the destructor
// unsubscribes it. Only load() sets untilLevel_, so in a live or recorded run the handler does
// nothing.
ReplaySession::ReplaySession() {
    levelHandle_ = StateHash::levelEnds().subscribe([this](int level, std::uint64_t) {
        if (untilLevel_ && level == *untilLevel_ && !stop_) {
            stop_ = true;
            log::info("Replay stopped where level " + std::to_string(level) + " ended (frame " +
                      std::to_string(next_ + 1) + ")");
        }
    });
}

ReplaySession::~ReplaySession() {
    StateHash::levelEnds().unsubscribe(levelHandle_);
    if (calendarPinned_) {
        CalendarClock::unpin();
        CalendarClock::pinLocalOffset(std::nullopt);
    }
    if (!tempProfile_.empty()) {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(tempProfile_, ec);
    }
}

bool ReplaySession::load(AppOptions& o, std::string& message) {
    if (o.replay.empty()) return true;
    file_ = o.replay;
    Replay r;
    if (!loadReplay(file_, r, message)) return false;
    // Checked before any option is overwritten, so a refused replay leaves the caller's options as
    // they were. Other content is refused, while another game version below only gets a warning.
    const std::uint64_t content = hashContentFolder(Resources::contentRoot());
    if (r.header.contentHash != content) {
        message = "replay " + file_ + " was recorded on other content (content hash " +
                  hex(r.header.contentHash) + "; this game's content hash is " + hex(content) + ")";
        return false;
    }
    if (r.header.gameVersion != TF_GAME_VERSION)
        log::warning("Replay " + file_ + " was recorded by game version " + r.header.gameVersion +
                     "; this is version " TF_GAME_VERSION);
    // The run is shaped by what was recorded, not by this command line.
    o.seed = r.header.seed;
    o.autoplay = r.header.autoplay;
    o.scene = r.header.scene;
    o.flags = std::set<std::string>(r.header.flags.begin(), r.header.flags.end());
    o.values = std::map<std::string, std::string>(r.header.values.begin(), r.header.values.end());
    untilLevel_ = o.untilLevel;
    // Summed before the move below empties r. Adding in double keeps the rounding of many small
    // float times from building up.
    for (const ReplayFrame& f : r.frames)
        total_ += double(f.deltaTime);
    replay_ = std::move(r);
    return true;
}

bool ReplaySession::openStore(const AppOptions& o, std::string& why) {
    if (!replaying()) {
        const std::filesystem::path profile =
            o.profile.empty() ? defaultProfileFolder() : std::filesystem::path(o.profile);
        return static_cast<bool>(Prefs::open(profile));
    }
    tempProfile_ = makeTempFolder(why);
    // tempProfile_ is already set if opening the store fails, so the destructor still removes the
    // folder. An empty reason here means the folder was made but the store did not open.
    if (tempProfile_.empty() || !Prefs::open(tempProfile_)) {
        if (why.empty()) why = "the replay's copy of the store cannot be created";
        return false;
    }
    Prefs::restore(replay_->header.prefs);
    return true;
}

bool ReplaySession::begin(const AppOptions& o, bool headless, std::string& why) {
    Random::seed(o.seed ? *o.seed : Random::currentSeed()); // from the first draw, also without --seed
    if (replaying()) {
        const ReplayHeader& h = replay_->header;
        // The file counts microseconds, whereas the tick of system_clock differs between
        // platforms, hence the cast.
        CalendarClock::pin(std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::microseconds(h.calendarStartMicros))));
        CalendarClock::pinLocalOffset(std::chrono::seconds(h.localOffsetSeconds));
        calendarPinned_ = true;
        Screen::setSize(h.screenWidth, h.screenHeight);
        Screen::setDpi(h.screenDpi);
        // A version 1 file kept neither: the command line's (or the window's) stay.
        if (h.screenScale > 0) {
            Screen::setScale(h.screenScale);
            Screen::setSafeAreaInsets(h.safeArea);
        }
        log::info("Replaying " + file_ + ": " + std::to_string(replay_->frames.size()) + " frames, " +
                  std::to_string(static_cast<long long>(total_)) + " s, " +
                  std::to_string(replay_->events.size()) + " device events, seed " + std::to_string(h.seed));
        return true;
    }
    // A plain live run leaves the calendar unpinned, so runFrame() does not advance it.
    if (o.record.empty()) return true;
    file_ = o.record;
    ReplayHeader h;
    h.gameVersion = TF_GAME_VERSION;
    // Read after the seeding above, so the header holds the seed in use even when none was given.
    h.seed = Random::currentSeed();
    h.contentHash = hashContentFolder(Resources::contentRoot());
    h.autoplay = o.autoplay;
    h.recordedHeadless = headless;
    h.scene = o.scene;
    h.flags.assign(o.flags.begin(), o.flags.end());
    h.values.assign(o.values.begin(), o.values.end());
    h.screenWidth = Screen::width();
    h.screenHeight = Screen::height();
    h.screenDpi = Screen::dpi();
    h.screenScale = Screen::scale();
    h.safeArea = Screen::requestedSafeAreaInsets();
    // The calendar of a recorded run starts now and then follows the frame times, so that the
    // replay sees the same dates.
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(CalendarClock::utcNow());
    h.calendarStartMicros = now.time_since_epoch().count();
    h.localOffsetSeconds = static_cast<std::int32_t>(CalendarClock::localOffset(now).count());
    // Pins the value already cut to microseconds, and below it the offset in whole seconds, so
    // this run starts from exactly what the header gives a replay.
    CalendarClock::pin(now);
    CalendarClock::pinLocalOffset(std::chrono::seconds(h.localOffsetSeconds));
    calendarPinned_ = true;
    // Needs openStore() to have run, and must come before the first frame so that the copy holds
    // the settings the run started with.
    h.prefs = Prefs::snapshot();
    return writer_.open(file_, h, why);
}

float ReplaySession::nextDeltaTime(std::size_t ahead) const {
    // Zero stands for no such frame. With 100 frames and next_ at 98, ahead = 1 reads the last
    // frame and ahead = 2 returns 0.
    if (!replaying() || next_ + ahead >= replay_->frames.size()) return 0.f;
    return replay_->frames[next_ + ahead].deltaTime;
}

// The result refers to frameEvents_ and is overwritten by the next call. Calling again before
// runFrame() gives the same events, since only runFrame() moves next_.
const std::vector<DeviceEvent>& ReplaySession::nextEvents() {
    frameEvents_.clear();
    if (hasNextFrame()) {
        const ReplayFrame& f = replay_->frames[next_];
        // Each frame owns a slice of one shared list: firstEvent 10 and eventCount 3 give events
        // 10, 11 and 12.
        frameEvents_.assign(replay_->events.begin() + f.firstEvent,
                            replay_->events.begin() + f.firstEvent + f.eventCount);
    }
    return frameEvents_;
}

// Events and calendar come before the tick so that the world sees this frame's input and date, and
// the hash comes after it to cover the result. Changing this order would make existing recordings
// diverge.
void ReplaySession::runFrame(float deltaTime, const std::vector<DeviceEvent>& events) {
    applyDeviceEvents(events);
    if (calendarPinned_) CalendarClock::advance(asClockDuration(deltaTime));
    World::current().tick(deltaTime);
    if (recording()) {
        writer_.writeFrame(deltaTime, events, StateHash::compute());
    } else if (replaying() && next_ < replay_->frames.size()) {
        const std::uint64_t hash = StateHash::compute();
        const std::uint64_t recorded = replay_->frames[next_].hash;
        // Only the first mismatch is kept and logged, as later frames usually differ because of
        // it. The replay still plays on.
        if (hash != recorded && !divergedAt_) {
            divergedAt_ = next_ + 1;
            // A file whose records match their checksum is as it was recorded: the game played
            // differently. Without that checksum the file may have been changed instead.
            log::error("Replay " + file_ + " diverged from its recording at frame " +
                       std::to_string(next_ + 1) + ": recorded state hash " + hex(recorded) + ", replayed " +
                       hex(hash) +
                       (replay_->recordsChecked ? ""
                                                : " (the file carries no checksum of its records, so it may "
                                                  "have been changed after it was recorded)"));
        }
        ++next_;
    }
    played_ += double(deltaTime);
}

int ReplaySession::finish(int exitCode) {
    const std::uint64_t exitHash = StateHash::report();
    if (recording()) {
        const std::uint64_t frames = writer_.framesWritten();
        if (writer_.finish(exitHash)) {
            std::error_code ec;
            // If the size cannot be read, the log shows 0 bytes instead of an exception ending the
            // run.
            const auto bytes = std::filesystem::file_size(file_, ec);
            log::info("Replay written to " + file_ + ": " + std::to_string(frames) + " frames, " +
                      std::to_string(ec ? 0 : bytes) + " bytes");
        }
    }
    if (!replaying()) return exitCode;
    if (untilLevel_ && !stop_)
        log::warning("Replay " + file_ + " ended before level " + std::to_string(*untilLevel_) + " did");
    // The exit hash is comparable only after the last recorded frame; a replay stopped at frame 40
    // of 100 is in another state than the recording's end.
    const bool complete = next_ == replay_->frames.size();
    if (complete && !divergedAt_ && exitHash != replay_->exitHash) {
        divergedAt_ = next_;
        log::error("Replay " + file_ + " diverged from its recording at exit: recorded state hash " +
                   hex(replay_->exitHash) + ", replayed " + hex(exitHash));
    }
    // An earlier failure outranks divergence: exit code 1 stays 1, while 0 becomes 3.
    if (divergedAt_) return exitCode != 0 ? exitCode : 3;
    log::info("Replay " + file_ +
              (complete ? " matched its recording in all " : " matched its recording in the ") +
              std::to_string(next_) + " frames played");
    return exitCode;
}

} // namespace engine
