#pragma once
// How a run's frames are fed and kept. Live: the devices and the clock, as always. Recording
// (--record): the same, and every frame's time, events and state hash go to a replay file.
// Replaying (--replay): the recorded times and events instead of the real ones, from a copy of
// the recorded preference store in a temporary folder, checking every frame's state hash against
// the recorded one. Every run reports "state hash: ..." at each level end and at exit.
#include "platform/app/CommandLine.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayWriter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The engine's own parts of the state hash: every rigid body and the random source. The game adds
// its parts when it registers its scenes.
void addEngineStateSources();

class ReplaySession {
  public:
    ReplaySession();
    ~ReplaySession();

    // For --replay: reads and checks the file and takes over its seed and options. On a fault
    // returns false with one line that names the file and the fault.
    bool load(AppOptions& options, std::string& message);
    // Opens the preference store: the player's, or for a replay a fresh copy of the recorded one
    // in a temporary folder. False (with the reason) when no store could be opened.
    bool openStore(const AppOptions& options, std::string& why);
    // Once the window (if any) is open and before the first scene: pins the calendar and the
    // screen to the recorded ones, or starts the recording. False (with the reason) when the
    // replay file cannot be created.
    bool begin(const AppOptions& options, bool headless, std::string& why);

    bool replaying() const { return replay_.has_value(); }
    bool recording() const { return writer_.isOpen(); }
    // A replay has frames left to play.
    bool hasNextFrame() const { return replaying() && next_ < replay_->frames.size(); }
    std::size_t framesLeft() const { return replaying() ? replay_->frames.size() - next_ : 0; }
    float nextDeltaTime(std::size_t ahead = 0) const;
    // The recorded events of the next frame.
    const std::vector<DeviceEvent>& nextEvents();
    // Set when the level named by --until-level has ended.
    bool stopRequested() const { return stop_; }

    // Runs one frame of the world with these events and this frame time, and records or checks it.
    void runFrame(float deltaTime, const std::vector<DeviceEvent>& events);

    // Replay time played and the replay's length, in real seconds.
    double playedSeconds() const { return played_; }
    double totalSeconds() const { return total_; }
    std::size_t framesPlayed() const { return next_; }

    // At exit: reports the exit hash, closes the recording, compares a finished replay with its
    // recording. Returns the exit code the run should end with (3 when a replay diverged).
    int finish(int exitCode);

  private:
    std::string file_;
    std::optional<Replay> replay_;
    ReplayWriter writer_;
    std::filesystem::path tempProfile_;
    std::vector<DeviceEvent> frameEvents_;
    std::size_t next_ = 0;
    std::optional<std::size_t> divergedAt_; // first frame (from 1) whose hash differed
    bool calendarPinned_ = false;
    bool stop_ = false;
    std::optional<int> untilLevel_;
    double played_ = 0, total_ = 0;
    std::uint64_t levelHandle_ = 0;
};

} // namespace engine
