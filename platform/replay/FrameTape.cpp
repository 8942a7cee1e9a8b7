/*
 * Records frames and plays them back through two hooks in the world: frameStarts supplies the
 * frame time and events, frameEnds takes the state hash. Recording stores that hash with the
 * frame, while playback compares it with the stored one. Both modes share one TapeState and pass
 * through becomeIdle before they start, so they never run together. Device events reach a
 * recording through admit, which holds the players' own events back during playback.
 */
#include "platform/replay/FrameTape.h"

#include "platform/core/Engine.h"
#include "platform/core/StateHash.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <utility>

namespace engine {
namespace {

struct TapeState {
    FrameTape::Mode mode = FrameTape::Mode::Idle;
    Replay recorded;
    Replay playing;
    std::vector<DeviceEvent> pending; // admitted since the last recorded frame began
    std::vector<DeviceEvent> frameEvents;
    bool frameOpen = false; // a frame of the recording or playback is running
    bool stopAfterFrame = false;
    std::size_t next = 0; // the playback's next frame
    bool playedToEnd = false;
    bool interrupted = false;
    std::optional<std::size_t> divergedAt;
    EventHandle endOfFrame = 0;
    bool hooked = false;
    bool resetSubscribed = false;
};

TapeState& tapeState() {
    return Engine::current().get<TapeState>();
}

void unhook() {
    TapeState& s = tapeState();
    if (!s.hooked) return;
    World& world = World::current();
    world.setFrameTimeSource(nullptr);
    world.hook(FramePhase::EndOfFrame).unsubscribe(s.endOfFrame);
    s.hooked = false;
}

// Keeps the tapes, the playback position and the result flags, so callers can still read them
// after a stop. Events waiting for a next frame are dropped.
void becomeIdle() {
    TapeState& s = tapeState();
    s.mode = FrameTape::Mode::Idle;
    s.frameOpen = s.stopAfterFrame = false;
    s.pending.clear();
    unhook();
}

// Replays a recorded event on the player's side only: the window's news belong to this run.
void feedRecorded(const DeviceEvent& e) {
    if (e.kind == DeviceEvent::Kind::Focus && !e.down)
        Input::clear(); // as the focus lost in the recorded frame did
    else
        feedInput(e);
}

// First in every frame: a recording opens its frame with the events since the last one; a
// playback feeds the recorded events and gives the recorded time.
float frameStarts(float loopTime) {
    TapeState& s = tapeState();
    if (s.mode == FrameTape::Mode::Recording) {
        // A moved-from vector has no guaranteed content, hence the clear that follows.
        s.frameEvents = std::move(s.pending);
        s.pending.clear();
        s.frameOpen = true;
        return loopTime;
    }
    if (s.mode != FrameTape::Mode::Playing || s.next >= s.playing.frames.size()) return loopTime;
    const ReplayFrame& f = s.playing.frames[s.next];
    for (std::uint32_t i = 0; i < f.eventCount; ++i)
        feedRecorded(s.playing.events[f.firstEvent + i]);
    s.frameOpen = true;
    return f.deltaTime;
}

void frameEnds() {
    TapeState& s = tapeState();
    // When record or play is called in the middle of a frame, this hook can run before frameStarts
    // has opened one. That partial frame must be neither stored nor compared.
    if (!s.frameOpen) return;
    s.frameOpen = false;
    const std::uint64_t hash = StateHash::compute();
    if (s.mode == FrameTape::Mode::Recording) {
        ReplayFrame f;
        f.deltaTime = Time::unscaledDeltaTime();
        // Taken before the insert below, so it is the index of this frame's first event. With 5
        // events stored and 2 new ones it is 5 with a count of 2, and playback reads events 5 and
        // 6.
        f.firstEvent = static_cast<std::uint32_t>(s.recorded.events.size());
        f.eventCount = static_cast<std::uint32_t>(s.frameEvents.size());
        f.hash = hash;
        s.recorded.events.insert(s.recorded.events.end(), s.frameEvents.begin(), s.frameEvents.end());
        s.recorded.frames.push_back(f);
        s.recorded.exitHash = hash;
        if (s.stopAfterFrame) becomeIdle();
        return;
    }
    if (s.mode != FrameTape::Mode::Playing) return;
    // Only the first mismatch is kept, counted from 1, so a difference at index 0 gives 1.
    // Playback carries on after it.
    if (hash != s.playing.frames[s.next].hash && !s.divergedAt) s.divergedAt = s.next + 1;
    // At the end next equals the number of frames, and becomeIdle leaves it there for
    // framesPlayed.
    if (++s.next >= s.playing.frames.size()) {
        s.playedToEnd = true;
        becomeIdle();
    }
}

void hook() {
    TapeState& s = tapeState();
    World& world = World::current();
    // This subscription outlives unhook, so it is made once per TapeState; otherwise each
    // recording or playback would add another.
    if (!s.resetSubscribed) {
        s.resetSubscribed = true;
        world.resetting().subscribe([] { FrameTape::clear(); });
    }
    if (s.hooked) return;
    world.setFrameTimeSource(frameStarts);
    s.endOfFrame = world.hook(FramePhase::EndOfFrame).subscribe(frameEnds);
    s.hooked = true;
}

} // namespace

void FrameTape::record() {
    TapeState& s = tapeState();
    becomeIdle();
    s.recorded = Replay{};
    s.mode = Mode::Recording;
    hook();
}

void FrameTape::stop() {
    TapeState& s = tapeState();
    // An open frame still needs its events, time and hash stored, so frameEnds does the stopping.
    // Between frames there is nothing to finish.
    if (s.mode == Mode::Recording && s.frameOpen)
        s.stopAfterFrame = true;
    else
        becomeIdle();
}

FrameTape::Mode FrameTape::mode() {
    return tapeState().mode;
}

const Replay& FrameTape::tape() {
    return tapeState().recorded;
}

void FrameTape::play(const Replay& recording) {
    TapeState& s = tapeState();
    Replay copy = recording; // the recording may be the one this tape holds
    becomeIdle();
    s.playing = std::move(copy);
    s.next = 0;
    s.playedToEnd = s.interrupted = false;
    s.divergedAt.reset();
    // An empty tape counts as played to its end at once and hooks nothing, so frameStarts and
    // frameEnds never index into an empty list.
    if (s.playing.frames.empty()) {
        s.playedToEnd = true;
        return;
    }
    s.mode = Mode::Playing;
    hook();
}

std::size_t FrameTape::framesPlayed() {
    return tapeState().next;
}

bool FrameTape::playedToEnd() {
    return tapeState().playedToEnd;
}

std::optional<std::size_t> FrameTape::divergedAt() {
    return tapeState().divergedAt;
}

bool FrameTape::interrupted() {
    return tapeState().interrupted;
}

bool FrameTape::admit(const DeviceEvent& e) {
    TapeState& s = tapeState();
    // Releases are held back as well, but only a press counts as an interruption. Events that are
    // not from the player pass.
    if (s.mode == Mode::Playing && e.fromPlayer()) {
        if (e.isPress()) s.interrupted = true;
        return false;
    }
    if (s.mode == Mode::Recording) s.pending.push_back(e);
    return true;
}

void FrameTape::clear() {
    TapeState& s = tapeState();
    becomeIdle();
    s.recorded = Replay{};
    s.playing = Replay{};
    s.next = 0;
    s.playedToEnd = s.interrupted = false;
    s.divergedAt.reset();
}

} // namespace engine
