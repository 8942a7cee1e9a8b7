#include "game/versus/VersusHud.h"

#include "game/versus/VersusMatch.h"
#include "game/versus/VersusReplay.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

std::string VersusHud::scoreText() {
    std::string out;
    const VersusSetup& setup = VersusSession::setup;
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
        if (!setup.seats[static_cast<std::size_t>(seat)].taken) continue;
        if (!out.empty()) out += "    ";
        out += "P" + std::to_string(seat + 1) + " " +
               std::to_string(VersusSession::score.wins[static_cast<std::size_t>(seat)]);
    }
    return out;
}

std::string VersusHud::bannerText() {
    VersusMatch* match = VersusMatch::Main.get();
    if (!match) return "";
    const VersusScore& score = VersusSession::score;
    if (VersusReplay::playing()) return "REPLAY: ROUND " + std::to_string(VersusReplay::round());
    switch (match->phase()) {
    case VersusMatch::Phase::Ready:
        return "ROUND " + std::to_string(score.round + 1);
    case VersusMatch::Phase::Fight:
        return "";
    case VersusMatch::Phase::RoundOver:
        return score.lastWinner < 0 ? std::string("DRAW")
                                    : "P" + std::to_string(score.lastWinner + 1) + " WINS THE ROUND";
    case VersusMatch::Phase::MatchOver:
        return "P" + std::to_string(score.matchWinner + 1) + " WINS THE MATCH!";
    }
    return "";
}

void VersusHud::update() {
    if (engine::Text* t = score.get()) t->text = scoreText();
    if (engine::Text* t = banner.get()) t->text = bannerText();
    VersusMatch* match = VersusMatch::Main.get();
    const bool decided =
        match && !VersusReplay::playing() &&
        (match->phase() == VersusMatch::Phase::RoundOver || match->phase() == VersusMatch::Phase::MatchOver);
    if (engine::GameObject* g = resultButtons.get())
        g->setActive(decided && match->phase() == VersusMatch::Phase::MatchOver);
    if (engine::GameObject* g = replayButton.get()) g->setActive(decided && VersusReplay::available());
}
