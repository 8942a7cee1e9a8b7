#pragma once
// The last round of a versus match, shown again from its recording (REPLAY on the score and the
// result screens). Every round is recorded from its first frame to the one that decided it, as a
// replay file records a run (frame times, device events, state hashes); what else the round grew
// from (the random source, the clocks, the score) is kept with it. REPLAY builds the round again
// from that start, on a fresh physics world with no device held, as the round itself began, and
// plays the recorded frames: the bots decide again as they did and the players' recorded input
// drives their fighters, so the replay runs bit for bit and ends where the round ended, back on
// its screen. A press of a player's key, button or finger skips to that end.
#include "game/versus/VersusSession.h"
#include "platform/replay/ReplayFile.h"
#include "platform/scene/Time.h"

#include <cstdint>

class VersusMatch;

class VersusReplay {
  public:
    // First thing the round's builder does: with a replay asked for, the round's start is put back
    // and its recording plays; else the round is recorded from its first frame.
    static void beginRound();
    // The live round was decided: its recording ends with this frame.
    static void roundEnded();
    // A decided round can be shown again.
    static bool available() { return state().available; }
    // The round on screen is the replay.
    static bool playing() { return state().playing; }
    // REPLAY: the round is built again (scene `scene`) and plays from its recording.
    static void play(const char* scene);
    // Called by the replayed round's referee every frame: when the recording is over (or a
    // player skips), says how the replay went and puts the round's end back on screen.
    static void watch(VersusMatch& match);
    // The round (from 1) the recording holds.
    static int round() { return state().start.score.round + 1; }
    // Forgets the recording (a new match, or a fresh launch).
    static void clear();

  private:
    struct Start {
        std::uint64_t seed = 0, draws = 0;
        engine::Time::Clock clock;
        VersusScore score;
    };
    struct State {
        Start start;         // where the recorded round began
        VersusScore end;     // the score it left
        engine::Replay tape; // its frames
        bool recording = false, available = false, wanted = false, playing = false;
    };
    static State& state();
    static void startFresh();
    static void finish(VersusMatch& match);
};
