/*
 * Keeps one round's starting state and frames, and runs the round again from them. beginRound
 * either records a live round or, after play has set wanted and loaded the scene, restores the
 * start and plays the tape. roundEnded closes a live recording. watch, called from the match's
 * update, notices the end of a playback and lets finish log the outcome and put the score back.
 * The flags in State carry all this across the scene load.
 */
#include "game/versus/VersusReplay.h"

#include "game/versus/VersusMatch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StateHash.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/replay/FrameTape.h"
#include "platform/scene/World.h"

#include <string>

VersusReplay::State& VersusReplay::state() {
    return engine::Engine::current().get<State>();
}

// Both the live round and its replay start so: nothing of the last round's physics is left to
// steer this one, and no device is held.
void VersusReplay::startFresh() {
    if (!engine::Physics::startAfresh())
        engine::log::warning("versus: the physics world still holds objects; a replay may differ");
    engine::Input::clear();
}

void VersusReplay::beginRound() {
    State& s = state();
    if (s.wanted && s.available) {
        // wanted is used up here, so the next build of the scene is a live round; available stays
        // set, and the same replay can be asked for again.
        s.wanted = false;
        s.playing = true;
        engine::Random::restore(s.start.seed, s.start.draws);
        engine::Time::setClock(s.start.clock);
        VersusSession::score = s.start.score;
        startFresh();
        engine::FrameTape::play(s.tape);
        engine::log::info("versus: replay of round " + std::to_string(round()));
        return;
    }
    // A new live round gives up the old recording. The start is copied before startFresh and
    // before recording begins, matching the order in which a replay restores it.
    s.wanted = s.playing = s.available = false;
    s.start = {engine::Random::currentSeed(), engine::Random::draws(), engine::Time::clock(),
               VersusSession::score};
    startFresh();
    engine::FrameTape::record();
    s.recording = true;
}

void VersusReplay::roundEnded() {
    State& s = state();
    if (s.playing || !s.recording) return;
    engine::FrameTape::stop(); // the deciding frame is the recording's last
    s.recording = false;
    s.end = VersusSession::score;
    s.available = true;
}

void VersusReplay::play(const char* scene) {
    State& s = state();
    if (!s.available || s.playing) return;
    // The recording is complete once the deciding frame has ended, before any press can come.
    s.tape = engine::FrameTape::tape();
    s.wanted = true;
    engine::World::current().loadScene(scene);
}

void VersusReplay::watch(VersusMatch& match) {
    if (!state().playing) return;
    // An interrupted tape is stopped first, so the next test can end the replay in this same
    // frame.
    if (engine::FrameTape::interrupted()) engine::FrameTape::stop();
    if (!engine::FrameTape::playing()) finish(match);
}

void VersusReplay::finish(VersusMatch& match) {
    State& s = state();
    s.playing = false;
    const std::string which = "versus: the replay of round " + std::to_string(round());
    // The last frame's hash stands for the round's final state; a tape without frames gives 0.
    const std::uint64_t recorded = s.tape.frames.empty() ? 0 : s.tape.frames.back().hash;
    // An early stop is tested before divergence, so a skipped replay is logged as skipped even if
    // it had already diverged.
    if (!engine::FrameTape::playedToEnd()) {
        engine::log::info(which + " was skipped after " + std::to_string(engine::FrameTape::framesPlayed()) +
                          " of " + std::to_string(s.tape.frames.size()) + " frames");
    } else if (auto frame = engine::FrameTape::divergedAt()) {
        engine::log::error(which + " went otherwise than the round from frame " + std::to_string(*frame) +
                           " (state hash at its end " +
                           engine::StateHash::toHex(engine::StateHash::compute()) + ", the round's " +
                           engine::StateHash::toHex(recorded) + ")");
    } else {
        engine::log::info(which + " matched the round in all " + std::to_string(s.tape.frames.size()) +
                          " frames (state hash " + engine::StateHash::toHex(recorded) + ")");
    }
    // Skipped, or played otherwise: the screen shows the round's end as it was.
    match.showRoundEnd(s.end);
}

void VersusReplay::clear() {
    State& s = state();
    // The tape is stopped while the flags still tell that it runs; the assignment below wipes them
    // together with the recording.
    if (s.recording || s.playing) engine::FrameTape::stop();
    s = State{};
}
