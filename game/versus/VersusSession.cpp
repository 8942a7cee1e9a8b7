/*
 * Holds the rules and score of a match outside the scene, and picks the arena for each round.
 * begin installs a setup with an empty score, clear returns everything to defaults, and both drop
 * the stored replay. VersusSetup::side is what turns seats into opponents or teammates.
 */
#include "game/versus/VersusSession.h"

#include "game/flow/GameContent.h"
#include "game/versus/VersusReplay.h"

// The match is exact, case included. out is written only for a known word; otherwise it keeps the
// caller's value.
bool parseBotLevel(std::string_view text, BotLevel& out) {
    if (text == "easy")
        out = BotLevel::Easy;
    else if (text == "normal")
        out = BotLevel::Normal;
    else if (text == "hard")
        out = BotLevel::Hard;
    else
        return false;
    return true;
}

const char* botLevelName(BotLevel level) {
    switch (level) {
    case BotLevel::Easy:
        return "easy";
    case BotLevel::Normal:
        return "normal";
    case BotLevel::Hard:
        return "hard";
    }
    // Reached only by a value outside the enum.
    return "normal";
}

int VersusSetup::fighters() const {
    int n = 0;
    for (const SeatSetup& s : seats)
        n += s.taken ? 1 : 0;
    return n;
}

bool VersusSetup::playable() const {
    const int n = fighters();
    if (n < kMinFighters || n > kSeats) return false;
    if (!teams) return true;
    int first = 0;
    for (const SeatSetup& s : seats)
        if (s.taken && s.team == 0) ++first;
    // Teams need all four seats split evenly: three fighters, or three on team 0 and one on team
    // 1, are refused.
    return n == 4 && first == 2;
}

// An empty seat has a side too, so callers must check for themselves whether anyone sits there.
int VersusSetup::side(int seat) const {
    if (seat < 0 || seat >= kSeats) return -1;
    return teams ? seats[static_cast<std::size_t>(seat)].team : seat;
}

void VersusSession::begin(const VersusSetup& s) {
    setup = s;
    score = VersusScore{};
    VersusReplay::clear();
}

void VersusSession::clear() {
    VersusReplay::clear();
    setup = VersusSetup{};
    score = VersusScore{};
    seed = 0;
    quitAfterMatch = false;
}

std::string VersusSession::scoreLine() {
    std::string out;
    for (int i = 0; i < VersusSetup::kSeats; ++i) {
        if (!setup->seats[static_cast<std::size_t>(i)].taken) continue;
        if (!out.empty()) out += ", ";
        out +=
            "seat " + std::to_string(i + 1) + ": " + std::to_string(score->wins[static_cast<std::size_t>(i)]);
    }
    return out;
}

const std::vector<std::string>& VersusArenas::files() {
    static const std::vector<std::string> arenas{"03_barrel.json", "15_crate_expectations.json",
                                                 "07_wide.json", "31_dune_brawl.json", "18_powder_keg.json"};
    return arenas;
}

const LevelDef* VersusArenas::forRound(int round, std::uint64_t seed) {
    const std::vector<std::string>& wanted = files();
    std::vector<const LevelDef*> found;
    // The outer loop runs over files(), so found keeps that order however the levels were loaded.
    for (const std::string& file : wanted)
        for (const LevelDef& def : GameContent::levels())
            if (def.file == "levels/" + file) found.push_back(&def);
    if (found.empty()) return GameContent::levels().empty() ? nullptr : &GameContent::levels().front();
    // With five arenas found and seed 7, round 0 gives 7 % 5 = 2 and round 1 gives 3. A missing
    // file shortens found and so shifts the choice.
    return found[static_cast<std::size_t>((seed + static_cast<std::uint64_t>(round)) % found.size())];
}
