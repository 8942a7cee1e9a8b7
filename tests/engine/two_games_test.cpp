// Two headless games in one process, each on an engine of its own and each started by the very
// configuration the binary runs, stepped a frame each in turn: each plays exactly as it does
// alone: the same "state hash:" lines (one at each level's end and one at exit) in the same order,
// and the same state hash after every frame.
#include "game/scenes/GameApp.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One run of the game with a fresh profile; what it logs while its own calls run is its own.
class Game {
    template <class Call> auto listen(Call call) {
        engine::LogCapture capture;
        auto result = call();
        for (const engine::LogEntry& e : capture.entries())
            if (e.text.rfind("state hash: ", 0) == 0) hashes_.push_back(e.text);
        return result;
    }

  public:
    explicit Game(std::vector<std::string> options) : args_{"tumblefist", "--headless", "--profile"} {
        args_.push_back(profile_.path().string());
        args_.insert(args_.end(), options.begin(), options.end());
    }
    bool start() {
        std::vector<char*> argv;
        for (std::string& a : args_)
            argv.push_back(a.data());
        return listen(
            [&] { return !app_.start(static_cast<int>(argv.size()), argv.data(), scenes::gameAppConfig()); });
    }
    bool step() {
        const bool more = listen([&] { return app_.step(); });
        engine::EngineScope in(app_.engine());
        frameHashes_.push_back(engine::StateHash::compute());
        return more;
    }
    int finish() {
        return listen([&] { return app_.finish(); });
    }
    const std::vector<std::string>& hashes() const { return hashes_; }
    const std::vector<std::uint64_t>& frameHashes() const { return frameHashes_; }

  private:
    tftest::TempFolder profile_;
    std::vector<std::string> args_;
    engine::Application app_;
    std::vector<std::string> hashes_;
    std::vector<std::uint64_t> frameHashes_;
};

// What a game played alone to its end gave.
struct Played {
    std::vector<std::string> hashes;
    std::vector<std::uint64_t> frameHashes;
};

Played alone(const std::vector<std::string>& options) {
    Game game(options);
    EXPECT_TRUE(game.start());
    while (game.step()) {
    }
    EXPECT_EQ(game.finish(), 0);
    return {game.hashes(), game.frameHashes()};
}

struct Pair {
    const char* name;
    std::vector<std::string> first, second;
    std::size_t hashLines; // at least: the campaign's level ends, and the exit
};
void PrintTo(const Pair& p, std::ostream* os) {
    *os << p.name;
}

class TwoGames : public ::testing::TestWithParam<Pair> {};

TEST_P(TwoGames, SteppedInTurnsEachPlaysAsItDoesAlone) {
    const Pair& p = GetParam();
    const Played firstAlone = alone(p.first), secondAlone = alone(p.second);
    ASSERT_GE(firstAlone.hashes.size(), p.hashLines);
    ASSERT_GE(secondAlone.hashes.size(), p.hashLines);

    Game first(p.first), second(p.second);
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    bool firstRuns = true, secondRuns = true;
    while (firstRuns || secondRuns) {
        if (firstRuns) firstRuns = first.step();
        if (secondRuns) secondRuns = second.step();
    }
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(second.finish(), 0);
    EXPECT_EQ(first.hashes(), firstAlone.hashes);
    EXPECT_EQ(second.hashes(), secondAlone.hashes);
    EXPECT_TRUE(first.frameHashes() == firstAlone.frameHashes) << "the first game's frames";
    EXPECT_TRUE(second.frameHashes() == secondAlone.frameHashes) << "the second game's frames";
}

INSTANTIATE_TEST_SUITE_P(
    Games, TwoGames,
    ::testing::Values(
        // Two bots through the campaign, on different seeds.
        Pair{"Campaign",
             {"--autoplay", "--seed", "3", "--frames", "2400"},
             {"--autoplay", "--seed", "8", "--frames", "2400"},
             3},
        // The same versus match of four bots twice: same seed, so the same match.
        Pair{"SameVersus",
             {"--versus", "4", "--bots", "4", "--seed", "5", "--rounds", "1", "--frames", "3000"},
             {"--versus", "4", "--bots", "4", "--seed", "5", "--rounds", "1", "--frames", "3000"},
             1}),
    [](const ::testing::TestParamInfo<Pair>& pair) { return std::string(pair.param.name); });

} // namespace
