// The command line: values that cannot mean anything are refused with the usage text, and a
// screenshot that cannot be written fails the run.
#include "GameProcess.h"
#include "platform/app/CommandLine.h"
#include "platform/core/CalendarClock.h"
#include "platform/core/Log.h"
#include "platform/render/Screenshot.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using savetest::runGame;

namespace {

TEST(CommandLine, ScreenScaleAndSafeAreaAreReadAndBadOnesRefused) {
    const auto good = engine::parseCommandLine(
        {"--screen", "2532x1170", "--scale", "2.5", "--safe-area", "0,141,63.5,141"}, {});
    ASSERT_TRUE(good.error.empty()) << good.error;
    EXPECT_EQ(good.options.screen, std::pair(2532, 1170));
    EXPECT_EQ(good.options.scale, 2.5f);
    EXPECT_EQ(good.options.safeArea, (engine::ScreenInsets{0, 141, 63.5f, 141}));
    const std::pair<const char*, const char*> bad[] = {
        {"--screen", "2532"},       {"--screen", "0x100"},       {"--screen", "100x-5"},
        {"--screen", "ax b"},       {"--screen", "99999x100"},   {"--scale", "0"},
        {"--scale", "nan"},         {"--scale", "20"},           {"--safe-area", "1,2,3"},
        {"--safe-area", "1,2,3,x"}, {"--safe-area", "-1,0,0,0"}, {"--safe-area", "1,2,3,4,5"}};
    for (auto [option, value] : bad) {
        const auto parsed = engine::parseCommandLine({option, value}, {});
        EXPECT_TRUE(parsed.error.starts_with(std::string(option) + " needs")) << option << " " << value;
    }
}

TEST(CommandLine, EmptyValuesAreRefused) {
    for (const char* option : {"--profile", "--scene", "--screenshot"}) {
        // The empty string is an argument of its own, so the option does have a value, and it is
        // this value that is refused.
        const auto parsed = engine::parseCommandLine({"--headless", option, ""}, {});
        EXPECT_EQ(parsed.error, std::string("option ") + option + " needs a value that is not empty");
    }
    // The same three options pass with real values, so the refusals above come from the emptiness
    // alone.
    EXPECT_TRUE(engine::parseCommandLine({"--profile", "p", "--scene", "boot", "--screenshot", "s.png"}, {})
                    .error.empty());
}

TEST(CommandLine, TheGameExitsWithTheUsageOnAnEmptyValue) {
    tftest::TempFolder home;
    // The temporary profile comes first to keep the run away from a player's own. When the option
    // under test is `--profile` too, it appears twice, and the empty second value must still be
    // refused.
    for (const char* option : {"--profile", "--scene", "--screenshot"}) {
        const auto run =
            runGame({"--headless", "--frames", "1", "--profile", home.path().string(), option, ""});
        // A refused command line ends with 2, while a run that fails later, as in the screenshot
        // tests, ends with 1.
        EXPECT_EQ(run.exitCode, 2) << option << "\n" << run.output;
        EXPECT_TRUE(run.contains("needs a value that is not empty")) << run.output;
        EXPECT_TRUE(run.contains("Usage: tumblefist [options]")) << run.output;
        EXPECT_FALSE(run.contains("Scene 'boot' loaded")) << "nothing starts";
    }
}

// A level number that is none is refused before anything starts (it went unnoticed while the
// boot scene ran, and the run ended with 0).
TEST(CommandLine, ALevelThatIsNoNumberIsRefusedAtOnce) {
    tftest::TempFolder home;
    for (const char* level : {"abc", "0", "3x"}) {
        const auto run =
            runGame({"--headless", "--frames", "30", "--profile", home.path().string(), "--level", level});
        EXPECT_EQ(run.exitCode, 2) << level << "\n" << run.output;
        EXPECT_TRUE(run.contains(std::string("--level needs a whole number from 1, got '") + level + "'"))
            << run.output;
        EXPECT_TRUE(run.contains("Usage: tumblefist [options]")) << run.output;
        EXPECT_FALSE(run.contains("Scene 'boot' loaded")) << "nothing starts";
    }
}

// Without a HOME (or with one that is not a folder's absolute path) there is no place for the
// saves: the game says so instead of saving under the working folder.
TEST(CommandLine, NoUsableHomeIsSaidAndNothingIsSaved) {
    tftest::TempFolder work;
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        const auto run = runGame({"--headless", "--frames", "3"}, [&] {
            ::unsetenv("XDG_DATA_HOME");
            if (home)
                ::setenv("HOME", home, 1);
            else
                ::unsetenv("HOME");
            if (::chdir(work.path().c_str()) != 0) ::_exit(99);
        });
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(run.contains("neither HOME nor XDG_DATA_HOME names an absolute folder")) << run.output;
        EXPECT_TRUE(std::filesystem::is_empty(work.path())) << "something was saved under the working folder";
    }
}

// A replay that is no replay file ends the run at once with one line naming it (a folder aborted
// the game, /dev/zero filled its memory, a 1 GB file was read whole before its first bytes).
TEST(CommandLine, AReplayThatIsNoFileEndsTheRunWithOneLine) {
    tftest::TempFolder folder;
    const std::filesystem::path big = folder.path() / "big.replay", fifo = folder.path() / "fifo.replay",
                                other = folder.path() / "other.replay";
    std::ofstream(big).close();
    std::filesystem::resize_file(big, 1u << 30);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(other) << std::string(4096, 'x');
    const struct {
        std::filesystem::path file;
        const char* fault;
    } cases[] = {
        {folder.path(), "is a folder, not a file"},
        {"/dev/zero", "is a device, not a file"},
        {fifo, "is a pipe, not a file"},
        {big, "is larger than 256 MB (1073741824 bytes)"},
        {other, "is damaged (it is not a replay file)"},
    };
    for (const auto& c : cases) {
        const auto run = runGame({"--headless", "--replay", c.file.string()}, {});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_EQ(run.output, "tumblefist: replay " + c.file.string() + " " + c.fault + "\n");
    }
}

TEST(Screenshot, ThatCannotBeWrittenFailsTheRun) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "a screenshot needs a window (./test runs one under Xvfb)";
    tftest::TempFolder profile;
    // Two different failures: the first path cannot be opened, as its folder is missing, while
    // /dev/full opens and then refuses the data. A check of the opening alone would miss the
    // second.
    for (const std::string& target :
         {profile.path().string() + "/no/such/folder/shot.png", std::string("/dev/full")}) {
        const auto run =
            runGame({"--profile", profile.path().string(), "--frames", "5", "--screenshot", target});
        EXPECT_EQ(run.exitCode, 1) << target << "\n" << run.output;
        EXPECT_TRUE(run.contains("Screenshot '" + target + "' could not be written: ")) << run.output;
        EXPECT_FALSE(run.contains("Screenshot written")) << run.output;
        EXPECT_FALSE(run.contains("Clean quit")) << run.output;
    }
    // The same run with a writable target has to succeed, which pins the failures above on the
    // target.
    const std::string good = (profile.path() / "shot.png").string();
    const auto run = runGame({"--profile", profile.path().string(), "--frames", "5", "--screenshot", good});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.contains("Screenshot written to " + good));
    EXPECT_GT(std::filesystem::file_size(good), 100u);
}

TEST(Screenshot, IntoAReadOnlyFolderIsAFailure) {
    tftest::TempFolder folder;
    std::filesystem::permissions(
        folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                           std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                           std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const std::string target = (folder.path() / "shot.png").string();
    // A process that gives up root cannot take it back, so this happens in a child and the test
    // program keeps its rights.
    const pid_t child = ::fork();
    // The group goes first, because `setgid` would be refused once the user is no longer root.
    // Exit code 2 tells a failed change of user from a failed check, which gives 1.
    if (child == 0) {
        // Folder permissions bind only a user without the power to override them.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        engine::LogCapture log;
        // Two by two pixels of four bytes each make the 16 bytes.
        const bool written = engine::writePng(target, 2, 2, std::vector<std::uint8_t>(16, 200));
        const bool said = log.contains(engine::LogLevel::Error,
                                       "Screenshot '" + target + "' could not be written: Permission denied");
        ::_exit(!written && said ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code has a meaning only if the child ended by itself, so that is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(target));
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
}

// The visible UI of the last frame as JSON: the menu of a headless start on a notched landscape
// phone, with its play button.
TEST(UiDump, ListsTheScreenAndTheLastFramesVisibleElementsAndAFileThatCannotBeWrittenFailsTheRun) {
    tftest::TempFolder profile;
    const std::string target = (profile.path() / "ui.json").string();
    const auto run =
        runGame({"--headless", "--profile", profile.path().string(), "--frames", "300", "--screen",
                 "2532x1170", "--scale", "3", "--safe-area", "0,141,63,141", "--ui-dump", target});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.contains("UI dump written to " + target));
    std::ifstream in(target);
    const nlohmann::json ui = nlohmann::json::parse(in);
    EXPECT_EQ(ui["screen"], nlohmann::json({{"width", 2532}, {"height", 1170}, {"scale", 3.0}}));
    EXPECT_EQ(ui["safeArea"],
              nlohmann::json({{"top", 0.0}, {"right", 141.0}, {"bottom", 63.0}, {"left", 141.0}}));
    ASSERT_TRUE(ui["elements"].is_array());
    bool play = false;
    for (const auto& e : ui["elements"]) {
        ASSERT_TRUE(e.contains("path") && e.contains("text") && e.contains("rect") &&
                    e.contains("screenRect") && e.contains("interactable") && e.contains("focused"));
        EXPECT_GE(e["rect"]["width"].get<float>(), 0.f);
        // The same rectangle, measured from the top instead of the bottom.
        EXPECT_NEAR(e["screenRect"]["y"].get<float>(),
                    1170.f - e["rect"]["y"].get<float>() - e["rect"]["height"].get<float>(), 0.01f);
        if (!e["text"].get<std::string>().empty()) {
            EXPECT_GE(e["fontSize"].get<float>(), 11.f) << e["path"];
        }
        if (e["text"] == "PLAY") play = e["path"].get<std::string>().ends_with("Play/Label");
        if (e["path"].get<std::string>().ends_with("/Play")) {
            EXPECT_TRUE(e["interactable"].get<bool>());
        }
    }
    EXPECT_TRUE(play) << "the menu's play button";

    const auto bad = runGame({"--headless", "--profile", profile.path().string(), "--frames", "5",
                              "--ui-dump", profile.path().string() + "/no/such/folder/ui.json"});
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_TRUE(bad.contains("could not be written")) << bad.output;
}

} // namespace

namespace {

// Ctrl+C or SIGTERM in the middle of a fight ends the run as closing the window does: at the end
// of the frame, with the reminders written and a clean quit, well within five seconds.
TEST(QuitSignal, EndsTheRunCleanlyWithItsWritesStored) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        tftest::TempFolder profile;
        savetest::GameProcess game(
            {"--headless", "--autoplay", "--frames", "10000000", "--profile", profile.path().string()});
        ASSERT_TRUE(game.waitForOutput("level_start", std::chrono::seconds(30))) << game.outputSoFar();
        const auto sent = std::chrono::steady_clock::now();
        ::kill(game.pid(), signal);
        // As `timeout` and shells do: the same signal again at once, to the process group. It is
        // the same request, not a second one that would end the run at once.
        ::kill(game.pid(), signal);
        const auto run = game.wait(std::chrono::seconds(5));
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.contains(signal == SIGINT ? "Quitting on SIGINT (Ctrl+C)" : "Quitting on SIGTERM"))
            << run.output;
        EXPECT_TRUE(run.contains("Clean quit after ")) << run.output;
        const std::string schedule = tftest::fileBytes(profile.path() / "notifications.json");
        EXPECT_NE(schedule.find("\"deliveryLocal\""), std::string::npos)
            << "the return reminders were written";
    }
}

} // namespace

namespace {

// What the session scheduler starts while the game is closed: the reminders that are due are
// shown (here, without a desktop notification service, in the log) and leave the schedule; the
// next one is handed over again (here there is no scheduler: it says so and keeps it).
TEST(DeliverReminders, ShowsWhatIsDueAndKeepsTheRest) {
    tftest::TempFolder profile;
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(engine::CalendarClock::localNow().time_since_epoch())
            .count();
    nlohmann::json schedule = {
        {"version", 1},
        {"defaultChannel", ""},
        {"channels", nlohmann::json::array()},
        {"notifications",
         {{{"id", 1}, {"title", "Day 1"}, {"body", "Come back"}, {"deliveryLocal", now - 60}},
          {{"id", 2}, {"title", "Day 2"}, {"body", "Later"}, {"deliveryLocal", now + 86400}}}}};
    std::ofstream(profile.path() / "notifications.json") << schedule.dump();
    const auto run = runGame({"--deliver-reminders", "--profile", profile.path().string()},
                             [] { ::setenv("PATH", "/nonexistent", 1); });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.contains("Notification: Day 1 / Come back")) << run.output;
    EXPECT_TRUE(run.contains("Reminders: 1 shown")) << run.output;
    EXPECT_TRUE(run.contains("Reminders: no user session scheduler answered")) << run.output;
    EXPECT_FALSE(run.contains("Scene '")) << "no game is started";
    const auto left = nlohmann::json::parse(tftest::fileBytes(profile.path() / "notifications.json"));
    ASSERT_EQ(left.at("notifications").size(), 1u);
    EXPECT_EQ(left["notifications"][0]["title"], "Day 2");
}

} // namespace
