#pragma once
// A stretch of the run kept in memory the way a replay file keeps a whole run (every frame's real
// time, the device events it consumed and the state hash after it), and played back inside the
// same run: a round shown again right after it was played. While the tape plays, each frame gets
// its recorded time and events and the players' own input waits (the window's focus and size
// still come through); a press of theirs is noted, so the game can offer to skip. Whoever plays
// it sets back first whatever else the stretch began from (the random source, the clocks, a
// fresh physics world, the scene), so the same frames give the same hashes.
#include "platform/replay/ReplayFile.h"

#include <cstddef>
#include <optional>

namespace engine {

class FrameTape {
  public:
    enum class Mode { Idle, Recording, Playing };

    // Keeps every frame from the next one on, in place of what was kept before (a playback
    // ends). Events applied before that frame belong to it, as they do in a replay file.
    static void record();
    // Ends a recording with the frame in progress (inside a frame it is kept, with the hash at its
    // end), or a playback at once. What was recorded stays.
    static void stop();
    static Mode mode();
    static bool recording() { return mode() == Mode::Recording; }
    static bool playing() { return mode() == Mode::Playing; }

    // The frames of the last recording (the header is left empty).
    static const Replay& tape();
    // Plays `tape` from the next frame on; it stops by itself after its last frame.
    static void play(const Replay& tape);
    // Frames of the playback played so far; whether it ran to its end.
    static std::size_t framesPlayed();
    static bool playedToEnd();
    // The first frame (from 1) of the playback whose state hash differed from the tape's.
    static std::optional<std::size_t> divergedAt();
    // A player pressed a key, a button or the screen during the playback.
    static bool interrupted();

    // For whoever applies device events: false when the event must wait because a playback
    // stands in for the players (it is then noted as an interruption if it is a press); a
    // recording keeps the ones that pass.
    static bool admit(const DeviceEvent& e);

    // Forgets the tape and stops (a fresh start, as World::reset gives).
    static void clear();
};

} // namespace engine
