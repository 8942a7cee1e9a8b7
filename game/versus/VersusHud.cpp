/*
 * Rebuilds the round's texts and the visibility of its buttons from the match, session and replay
 * state on each update, keeping no display state of its own. A running replay takes precedence
 * over the match phase in the banner as well as for the buttons. Widgets that are not wired up are
 * skipped.
 */
#include "game/versus/VersusHud.h"

#include "game/versus/VersusMatch.h"
#include "game/versus/VersusReplay.h"
#include "game/versus/VersusTexts.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

std::string VersusHud::scoreText() {
    std::string out;
    const VersusSetup& setup = VersusSession::setup;
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
        // An empty seat is left out but the others keep their numbers: seats 0 and 2 with 1 and 3
        // wins give "P1 1  |  P3 3".
        if (!setup.seats[static_cast<std::size_t>(seat)].taken) continue;
        if (!out.empty()) out += "  |  ";
        out += "P" + std::to_string(seat + 1) + " " +
               std::to_string(VersusSession::score->wins[static_cast<std::size_t>(seat)]);
    }
    return out;
}

std::string VersusHud::bannerText() {
    using menu_text::format;
    using menu_text::tr;
    VersusMatch* match = VersusMatch::Main.get();
    if (!match) return "";
    const VersusScore& score = VersusSession::score;
    // Tested before the phase, so the replay's title replaces the line the phase would give.
    if (VersusReplay::playing()) return format(tr(versus_text::kReplayOf), VersusReplay::round());
    switch (match->phase()) {
    case VersusMatch::Phase::Ready:
        return format(tr(versus_text::kRound), score.round + 1);
    case VersusMatch::Phase::Fight:
        return "";
    case VersusMatch::Phase::RoundOver:
        // A negative lastWinner means a draw; otherwise it counts from zero, so 2 is shown as 3.
        return score.lastWinner < 0 ? tr(versus_text::kDraw)
                                    : format(tr(versus_text::kWinsRound), score.lastWinner + 1);
    case VersusMatch::Phase::MatchOver:
        return format(tr(versus_text::kWinsMatch), score.matchWinner + 1);
    }
    return "";
}

void VersusHud::update() {
    if (engine::Text* t = score.get()) t->text = scoreText();
    if (engine::Text* t = banner.get()) t->text = bannerText();
    if (engine::GameObject* g = skipHint.get()) g->setActive(VersusReplay::playing());
    VersusMatch* match = VersusMatch::Main.get();
    // True only with a match present, which is why the phase can be read through the pointer
    // below.
    const bool decided =
        match && !VersusReplay::playing() &&
        (match->phase() == VersusMatch::Phase::RoundOver || match->phase() == VersusMatch::Phase::MatchOver);
    if (engine::GameObject* g = resultButtons.get())
        g->setActive(decided && match->phase() == VersusMatch::Phase::MatchOver);
    if (engine::GameObject* g = replayButton.get()) g->setActive(decided && VersusReplay::available());
}
