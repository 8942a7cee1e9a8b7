/*
 * Steps a round through Ready, Fight and then RoundOver or MatchOver from update, with phaseTime_
 * restarted at each change. In Fight, watchFalls marks fallen seats in out_ and sidesStanding
 * counts what is left; one side or none ends the round through endRound, which writes the score
 * into VersusSession. That score outlives this object, since nextRound loads the scene again.
 * During a replay the same steps run, and VersusReplay sets the final screen through showRoundEnd.
 */
#include "game/versus/VersusMatch.h"

#include "framework/meta/Stats.h"
#include "game/combat/Redirector.h"
#include "game/meta/MetaProgression.h"
#include "game/state/Session.h"
#include "game/versus/VersusReplay.h"
#include "game/versus/VersusSkills.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <cmath>
#include <string>

void VersusMatch::onAdded() {
    Main = this;
    becomeCurrent(this, this);
    // The match's score is part of the run's state (a versus run only: the campaign's hash stays).
    engine::StateHash::setSource("versus", [](engine::StateHasher& hash) {
        const VersusScore& score = VersusSession::score;
        hash.add(static_cast<std::int32_t>(score.round));
        for (int wins : score.wins)
            hash.add(static_cast<std::int32_t>(wins));
    });
    Session::gameState = GameState::Menu; // the fighters stand until the round starts
}

void VersusMatch::onDestroy() {
    resign(this);
    // Main is emptied only if it still names this match, so one added since keeps its place.
    if (Main.get() == this) Main.reset();
}

bool VersusMatch::isIn(int seat) const {
    return fighterIn(seat) != nullptr;
}

Redirector* VersusMatch::fighterIn(int seat) const {
    // The range is tested before out_ is read, so a seat outside the array gives nullptr instead
    // of a bad index.
    if (seat < 0 || seat >= VersusSetup::kSeats || out_[static_cast<std::size_t>(seat)]) return nullptr;
    return fighters[static_cast<std::size_t>(seat)].get();
}

void VersusMatch::update() {
    const float dt = engine::Time::deltaTime();
    phaseTime_ += dt;
    // Runs before the switch: when it ends a replay, showRoundEnd has already set the phase that
    // this frame then handles.
    VersusReplay::watch(*this);
    switch (phase_) {
    case Phase::Ready:
        if (phaseTime_ >= kReadySeconds) {
            phase_ = Phase::Fight;
            phaseTime_ = 0;
            Session::gameState = GameState::Game;
        }
        break;
    case Phase::Fight:
        fightTime_ += dt;
        watchFalls();
        break;
    case Phase::RoundOver:
        if (phaseTime_ >= kScoreSeconds) nextRound();
        break;
    case Phase::MatchOver:
        break;
    }
}

void VersusMatch::watchFalls() {
    // Seats are marked first and sides counted after the loop, so when the last two sides fall in
    // one frame nobody stands and the round is drawn.
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
        Redirector* r = fighterIn(seat);
        if (!r) continue;
        engine::Transform* hip = r->hip();
        // NaN compares false with any number, so the height test alone would keep a fighter with a
        // broken position in the round.
        const bool fell = !hip || !std::isfinite(hip->position().y) || hip->position().y < kFallHeight ||
                          r->hasNonFiniteState();
        if (!fell) continue;
        out_[static_cast<std::size_t>(seat)] = true;
        if (!VersusReplay::playing())
            engine::log::info("versus: seat " + std::to_string(seat + 1) + " is out");
    }
    int last = -1;
    const int sides = sidesStanding(last);
    // Sides are checked before the clock: a deciding fall on the frame that reaches kRoundSeconds
    // still gives a winner.
    if (sides <= 1)
        endRound(sides == 1 ? last : -1);
    else if (fightTime_ >= kRoundSeconds)
        endRound(-1);
}

// Seats of one side count once. lastSeat is the lowest seat still in, which stands for the whole
// side when the result is 1: with only seats 2 and 3 left, both on one team, it returns 1 and sets
// lastSeat to 2.
int VersusMatch::sidesStanding(int& lastSeat) const {
    const VersusSetup& setup = VersusSession::setup;
    std::array<bool, VersusSetup::kSeats> sideIn{};
    int sides = 0;
    lastSeat = -1;
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
        if (!isIn(seat)) continue;
        if (lastSeat < 0) lastSeat = seat;
        // The side is used as an index, so a team number must stay within 0 to kSeats - 1.
        auto side = static_cast<std::size_t>(setup.side(seat));
        if (!sideIn[side]) ++sides;
        sideIn[side] = true;
    }
    return sides;
}

void VersusMatch::endRound(int winner) {
    VersusScore& score = VersusSession::score;
    const VersusSetup& setup = VersusSession::setup;
    score.round += 1;
    score.lastWinner = winner;
    Session::gameState = GameState::Menu;
    // The win goes to each taken seat on the winner's side, also to a teammate already out, so the
    // winning seat's count stands for its whole side below.
    if (winner >= 0)
        for (int seat = 0; seat < VersusSetup::kSeats; ++seat)
            if (setup.seats[static_cast<std::size_t>(seat)].taken && setup.side(seat) == setup.side(winner))
                score.wins[static_cast<std::size_t>(seat)] += 1;
    phase_ = Phase::RoundOver;
    phaseTime_ = 0;
    const bool matchWon = winner >= 0 && score.wins[static_cast<std::size_t>(winner)] >= setup.roundsToWin;
    if (matchWon) score.matchWinner = winner;
    // VersusReplay::beginRound put back the score from before the round, so the additions above
    // arrive at the recorded result and do not count the win twice.
    if (VersusReplay::playing()) { // the round shown again: its end was told and counted
        if (matchWon) phase_ = Phase::MatchOver;
        return;
    }
    if (winner < 0)
        engine::log::info("versus: round " + std::to_string(score.round) + " drawn");
    else
        engine::log::info("versus: round " + std::to_string(score.round) + " won by seat " +
                          std::to_string(winner + 1));
    engine::StateHash::report();
    // Comes after the score is complete, because it copies it, and before the event, so that
    // listeners already find the replay available.
    VersusReplay::roundEnded();
    roundEnded.invoke(winner);
    if (matchWon) endMatch(winner);
}

void VersusMatch::showRoundEnd(const VersusScore& score) {
    VersusSession::score = score;
    Session::gameState = GameState::Menu;
    phase_ = score.over() ? Phase::MatchOver : Phase::RoundOver;
    // Gives the score its full kScoreSeconds again after a replay.
    phaseTime_ = 0;
}

void VersusMatch::endMatch(int winner) {
    phase_ = Phase::MatchOver;
    engine::log::info("versus: match won by seat " + std::to_string(winner + 1) + " (" +
                      VersusSession::scoreLine() + ")");
    countMatchInStats(winner);
    if (VersusSession::quitAfterMatch) engine::World::current().requestQuit(0);
}

// The player's stats count the matches played on this device and those a player (not a bot) won.
void VersusMatch::countMatchInStats(int winner) {
    Vornkit::Stats& stats = gameObject().addComponent<Vornkit::Stats>();
    stats.BeginPlay(meta::MetaProgression::kStatsKey);
    if (!stats.MyStats) stats.MyStats = Vornkit::FStats::New();
    stats.MyStats->DeltaStat(meta::stat::kVersusMatches, 1);
    if (!VersusSession::setup->seats[static_cast<std::size_t>(winner)].bot)
        stats.MyStats->DeltaStat(meta::stat::kVersusWins, 1);
    stats.Save();
}

Redirector* VersusMatch::GetTarget(Redirector* red) {
    // allyOf leads to the fighter that called red in, and that fighter's VersusSkills knows the
    // opponents. A red that is nobody's ally gets nullptr.
    VersusSkills* owner = red ? VersusSkills::of(red->allyOf.get()) : nullptr;
    return owner ? owner->nearestOpponent(*red) : nullptr;
}

void VersusMatch::nextRound() {
    if (phase_ == Phase::MatchOver) return;
    engine::World::current().loadScene(sceneName);
}
