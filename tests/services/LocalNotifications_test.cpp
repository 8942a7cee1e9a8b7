// The desktop notification schedule: kept in the profile folder across runs, due reminders shown
// at the next start, a damaged file moved aside and rebuilt.
#include "platform/services/LocalNotifications.h"
#include "platform/services/ServiceMode.h"
#include "platform/services/SessionScheduler.h"
#include "tests/support/EngineTest.h"

#include <cstdlib>
#include <fstream>

namespace {

using engine::LocalNotification;
using engine::LocalNotifications;
using namespace std::chrono_literals;

// Checks that the notification schedule survives restarts in a profile folder, delivers what fell
// due, replaces a damaged file and gives its next reminder to a session scheduler when the game is
// left. The fixture opens the prefs store on a temporary folder, reloads the schedule and installs
// a presenter that collects titles in shown. Tests move the calendar clock instead of waiting, and
// restart() drops the loaded schedule so that the next use has to read the file.
// ReminderHandOverTest builds on this with a scheduler that only records its jobs.
class LocalNotificationsTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::Prefs::open(profile.path()));
        LocalNotifications::reload();
        LocalNotifications::setPresenter([this](const LocalNotification& n) {
            shown.push_back(n.title);
            return true;
        });
    }
    void TearDown() override {
        // The presenter captures this fixture, so it has to be removed before the fixture is gone.
        LocalNotifications::setPresenter(nullptr);
        LocalNotifications::reload();
        EngineTest::TearDown();
    }
    // A new run of the game: the store is opened again and the schedule read afresh.
    void restart() {
        engine::Prefs::close();
        LocalNotifications::reload();
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on.
        ASSERT_TRUE(engine::Prefs::open(profile.path()));
    }
    static LocalNotification reminder(std::int32_t id, std::string title, std::chrono::hours fromNow) {
        LocalNotification n;
        n.id = id;
        n.title = std::move(title);
        // The line break checks that the file format escapes and restores control characters.
        n.body = "Line one\nline two";
        n.deliveryTime = engine::CalendarClock::localNow() + fromNow;
        n.color = engine::Color(0.f, 179.f / 255.f, 2.f / 255.f, 1.f);
        return n;
    }
    std::filesystem::path file() const { return profile.path() / LocalNotifications::kFileName; }

    tftest::TempFolder profile;
    std::vector<std::string> shown;
};

TEST_F(LocalNotificationsTest, ScheduleIsKeptAndReadBackInANewRun) {
    engine::NotificationChannel channel;
    channel.id = "tumblefist_reminders";
    channel.name = "Game Channel";
    channel.highPriority = true;
    channel.style = 4;
    LocalNotifications::registerChannel(channel);
    // reminder() sets no channel, so the channel read back further down comes from this default.
    LocalNotifications::setDefaultChannel("tumblefist_reminders");
    // The latest reminder is scheduled first, so the order read back must come from the delivery
    // times. After the replacement and the cancel, id 1 at 25 hours and id 4 at 168 hours are
    // left.
    LocalNotifications::schedule(reminder(4, "Day 7", 24h * 7));
    LocalNotifications::schedule(reminder(1, "Day 1", 24h));
    LocalNotifications::schedule(reminder(1, "Day 1 again", 25h)); // same id replaces
    LocalNotifications::schedule(reminder(5, "Eight hours", 8h));
    LocalNotifications::cancel(5);

    restart();
    const auto pending = LocalNotifications::pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].title, "Day 1 again");
    EXPECT_EQ(pending[0].body, "Line one\nline two");
    EXPECT_EQ(pending[0].channel, "tumblefist_reminders");
    // The comparison is exact, so it relies on localNow() giving the same instant here as it did
    // inside reminder().
    EXPECT_EQ(pending[0].deliveryTime, engine::CalendarClock::localNow() + 25h);
    EXPECT_FLOAT_EQ(pending[0].color.g, 179.f / 255.f);
    EXPECT_EQ(pending[1].title, "Day 7");
    ASSERT_EQ(LocalNotifications::channels().size(), 1u);
    EXPECT_TRUE(LocalNotifications::channels()[0].highPriority);
    EXPECT_EQ(LocalNotifications::channels()[0].style, 4);
    EXPECT_TRUE(shown.empty());
}

TEST_F(LocalNotificationsTest, DueRemindersAreShownOnceAtTheNextStart) {
    LocalNotifications::schedule(reminder(1, "Day 1", 24h));
    LocalNotifications::schedule(reminder(2, "Day 2", 48h));
    // Thirty hours on, the first reminder is six hours overdue and the second still has eighteen
    // hours to go.
    engine::CalendarClock::advance(30h);

    restart();
    // This call has a side effect the next check needs: shown is filled by it, so the two lines
    // cannot be swapped.
    EXPECT_EQ(LocalNotifications::pending().size(), 1u); // first use delivers what fell due
    EXPECT_EQ(shown, std::vector<std::string>{"Day 1"});

    // A second restart shows that the delivery was also written to the file; otherwise the first
    // reminder would be read and shown again.
    restart();
    EXPECT_EQ(LocalNotifications::deliverDue(), 0);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(LocalNotificationsTest, CancelAllEmptiesTheFileToo) {
    LocalNotifications::schedule(reminder(1, "Day 1", 24h));
    LocalNotifications::cancelAll();
    // Reading the file afresh tells a cancel that was stored from one that only emptied the list
    // in memory.
    restart();
    EXPECT_TRUE(LocalNotifications::pending().empty());
}

TEST_F(LocalNotificationsTest, DamagedFileIsMovedAsideAndRebuilt) {
    // The three cases fail at different depths: text that does not parse, valid JSON with an array
    // where an object belongs, and an object whose single notification holds nothing but an id.
    for (const char* damage :
         {"{ not json", "[1, 2, 3]", R"({"version": 1, "channels": [], "notifications": [{"id": 1}]})"}) {
        SCOPED_TRACE(damage);
        // Copies set aside in an earlier round are removed first, so that the count below belongs
        // to this round alone.
        for (const auto& entry : std::filesystem::directory_iterator(profile.path()))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                std::filesystem::remove(entry.path());
        { std::ofstream(file()) << damage; }
        // Emptied just before the restart, so the single entry expected below is the warning about
        // this damage.
        log.clear();
        restart();
        EXPECT_TRUE(LocalNotifications::pending().empty());

        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(profile.path())) {
            // rfind with position 0 tests only for a prefix, which skips the live schedule file
            // and whatever else the profile holds.
            if (entry.path().filename().string().rfind("notifications.json.damaged-", 0) != 0) continue;
            ++aside;
            std::ifstream in(entry.path());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damage); // kept as it was
        }
        EXPECT_EQ(aside, 1);
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);

        // The rebuilt schedule works and survives a restart.
        LocalNotifications::schedule(reminder(3, "Day 3", 72h));
        restart();
        EXPECT_EQ(LocalNotifications::pending().size(), 1u);
        // Leaves the schedule empty for the next round.
        LocalNotifications::cancelAll();
    }
}

TEST_F(LocalNotificationsTest, WithoutAProfileFolderTheScheduleLivesInMemory) {
    engine::Prefs::close();
    // This store has no folder behind it, so the schedule has nowhere to write its file.
    engine::Prefs::openInMemory();
    LocalNotifications::schedule(reminder(1, "Day 1", 24h));
    EXPECT_EQ(LocalNotifications::pending().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(LocalNotificationsTest, ANotificationWithoutATimeIsShownAtOnceAndLoggedOnDesktop) {
    LocalNotifications::setPresenter(nullptr); // headless: the desktop presenter only logs
    // The delivery time is left unset, which is what makes schedule() deliver inside the call
    // instead of storing the notification.
    LocalNotification n;
    n.title = "Hello";
    n.body = "World";
    int heard = 0;
    auto handle = LocalNotifications::received().subscribe([&](const LocalNotification&) { ++heard; });
    LocalNotifications::schedule(n);
    // The listener holds a reference to the local counter, so it must be gone before this test
    // returns.
    LocalNotifications::received().unsubscribe(handle);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(LocalNotifications::pending().empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Notification: Hello / World"));
}

} // namespace

namespace {

// Records what is handed to it instead of making systemd timers.
class FakeScheduler : public engine::SessionScheduler {
  public:
    struct Job {
        std::string unit;
        LocalTime when;
        std::vector<std::string> command;
    };
    bool schedule(const std::string& unit, LocalTime when, const std::vector<std::string>& command) override {
        jobs.push_back({unit, when, command});
        return true;
    }
    void cancel(const std::string& unit) override { cancelled.push_back(unit); }
    // Filled in call order, so tests can check both what was asked for and how often.
    std::vector<Job> jobs;
    std::vector<std::string> cancelled;
};

class ReminderHandOverTest : public LocalNotificationsTest {
  protected:
    void SetUp() override {
        LocalNotificationsTest::SetUp();
        auto fake = std::make_unique<FakeScheduler>();
        // The raw pointer is taken before ownership moves to SessionScheduler. It is good only
        // while the fake stays installed, so a test that installs another scheduler must not use
        // it afterwards.
        scheduler = fake.get();
        engine::SessionScheduler::set(std::move(fake));
        // In headless mode nothing is handed over, so these tests have to turn it off.
        engine::services::setHeadless(false); // as in a window
    }
    void TearDown() override {
        // The mode is global, so it is put back for the tests that follow.
        engine::services::setHeadless(true);
        engine::SessionScheduler::set(nullptr);
        LocalNotificationsTest::TearDown();
    }
    FakeScheduler* scheduler = nullptr;
};

TEST_F(ReminderHandOverTest, LeavingHandsTheNextReminderOverAndComingBackTakesItBack) {
    LocalNotifications::schedule(reminder(2, "Day 2", 48h));
    LocalNotifications::schedule(reminder(5, "In 8 hours", 8h));
    // The eight-hour reminder was scheduled second but comes first in pending(). The time is
    // copied here to compare with the job.
    const auto soonest = LocalNotifications::pending().front().deliveryTime;
    LocalNotifications::handOver();
    ASSERT_EQ(scheduler->jobs.size(), 1u);
    const FakeScheduler::Job& job = scheduler->jobs.front();
    EXPECT_EQ(job.unit, LocalNotifications::schedulerUnit());
    EXPECT_EQ(job.unit.rfind("tumblefist-reminders-", 0), 0u);
    EXPECT_EQ(job.when, *soonest) << "the earliest one";
    ASSERT_EQ(job.command.size(), 4u);
    // On Linux this link names the running executable, so the expected path does not depend on
    // where the test was built.
    EXPECT_EQ(job.command[0], std::filesystem::read_symlink("/proc/self/exe").string()) << "this program";
    EXPECT_EQ(std::vector<std::string>(job.command.begin() + 1, job.command.end()),
              (std::vector<std::string>{"--deliver-reminders", "--profile", profile.path().string()}));

    LocalNotifications::takeBack();
    // A single cancel so far means that the hand-over of a pending reminder made none itself.
    EXPECT_EQ(scheduler->cancelled, std::vector<std::string>{job.unit}) << "back: the game shows its own";

    LocalNotifications::cancelAll();
    // With an empty schedule no second job appears, while the number of cancels goes from one to
    // two.
    LocalNotifications::handOver();
    EXPECT_EQ(scheduler->jobs.size(), 1u) << "nothing pending, nothing handed over";
    EXPECT_EQ(scheduler->cancelled.size(), 2u) << "and what was handed over before is dropped";
}

TEST_F(ReminderHandOverTest, NothingIsHandedOverInLogOnlyMode) {
    engine::services::setHeadless(true); // tests, headless runs and replays
    LocalNotifications::schedule(reminder(1, "Day 1", 24h));
    LocalNotifications::handOver();
    LocalNotifications::takeBack();
    EXPECT_TRUE(scheduler->jobs.empty());
    EXPECT_TRUE(scheduler->cancelled.empty());
}

// Where no user session scheduler exists (here: no systemd-run on the path), the first hand-over
// says so once, and the reminders stay in the schedule for the next start.
TEST_F(ReminderHandOverTest, WithoutASessionSchedulerItSaysSoOnceAndKeepsTheReminders) {
    engine::SessionScheduler::set(nullptr); // the systemd one
    // The value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // An empty folder is used instead of unsetting PATH, since a program lookup without PATH can
    // fall back on a default list.
    tftest::TempFolder empty;
    ::setenv("PATH", empty.path().c_str(), 1);
    LocalNotifications::schedule(reminder(1, "Day 1", 24h));
    LocalNotifications::handOver();
    // The second attempt fails like the first; it is there to show that the message is not
    // repeated.
    LocalNotifications::handOver();
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(log.count("Reminders: no user session scheduler answered (systemd-run --user failed); they "
                        "are shown at the next start of the game instead"),
              1);
    EXPECT_EQ(LocalNotifications::pending().size(), 1u);
}

} // namespace
