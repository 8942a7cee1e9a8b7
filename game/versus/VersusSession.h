#pragma once
// What a versus match is and how far it has got: who sits in each of the four seats (a player on
// a device, a bot of some strength, or nobody), their skins and teams, and the rounds won so far.
// Lives for the process, like the campaign's statics: the versus scene is rebuilt for every round.
#include "platform/core/Engine.h"
#include "platform/input/PlayerInput.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class BotLevel : std::uint8_t { Easy, Normal, Hard };

// "easy", "normal", "hard"; false for any other text.
bool parseBotLevel(std::string_view text, BotLevel& out);
const char* botLevelName(BotLevel level);

struct SeatSetup {
    bool taken = false;        // a fighter plays from this seat
    bool bot = false;          // ... driven by a bot
    engine::JoinDevice device; // ... else by this device
    BotLevel level = BotLevel::Normal;
    std::int32_t skin = 0;
    std::int32_t team = 0; // with teams on: 0 or 1
};

struct VersusSetup {
    static constexpr int kSeats = 4;
    static constexpr int kMinFighters = 2;
    std::array<SeatSetup, kSeats> seats;
    bool teams = false; // 2 v 2: seats of one team win and lose together
    int roundsToWin = 3;

    int fighters() const;
    // Two to four fighters, and with teams two on each side.
    bool playable() const;
    // The side a seat fights for: its team with teams on, else the seat itself.
    int side(int seat) const;
};

struct VersusScore {
    std::array<int, VersusSetup::kSeats> wins{};
    int round = 0;        // rounds played (finished) so far
    int lastWinner = -1;  // the seat that won the last round, -1 for a draw
    int matchWinner = -1; // set when the match is over
    bool over() const { return matchWinner >= 0; }
};

class VersusSession {
  public:
    static inline engine::PerEngine<VersusSetup> setup;
    static inline engine::PerEngine<VersusScore> score;
    // The seed the match started from; each round's arena follows from it and the round.
    static inline engine::PerEngine<std::uint64_t> seed{0};
    // The run was started with --versus and should end when the match does (headless).
    static inline engine::PerEngine<bool> quitAfterMatch{false};

    // A new match with `setup`: scores cleared.
    static void begin(const VersusSetup& s);
    static void clear();
    // "1 0 2 1 ..." style scores for the log: "seat 1: 2, seat 2: 0".
    static std::string scoreLine();
};

struct LevelDef;

// The arenas versus is played on: campaign levels with room for four and props that make a
// fight of it (barrels, crates), without death zones or water. Round r of a match plays
// arenas[(seed + r) % count].
class VersusArenas {
  public:
    static const std::vector<std::string>& files();
    // The level of `round` (0-based) of a match started from `seed`; nullptr when none loaded.
    static const LevelDef* forRound(int round, std::uint64_t seed);
};
