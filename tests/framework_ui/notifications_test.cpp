/*
 * Checks the reminders a player gets after leaving the game: when they are due, which texts they
 * carry and how a return withdraws them. The fixture puts an in-memory platform behind the
 * manager's static factory, so a test pins the clock, initialises a manager, sends it pause or
 * resume and reads what the platform holds. Visit hours live in the stored preferences and outlast
 * a manager, so tests can prepare them beforehand or read them back. Initialize must come before
 * any scheduling.
 */
#include "framework/core/Persistence.h"
#include "framework/ui/GameNotificationsManager.h"
#include "tests/framework_ui/UiTestSupport.h"
#include "tests/support/EngineTest.h"

#include <stdexcept>

using namespace Vornkit;
using namespace std::chrono;

namespace {

// Numbered texts make a mix-up visible: reminder k, counted from 0, takes its title from 2k and
// its body from 2k + 1, so the fifth has title "text8" and body "text9".
std::vector<std::string> texts(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back("text" + std::to_string(i));
    return out;
}

class NotificationsTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The manager receives ownership of the platform, and the fixture keeps only a raw pointer
        // for looking inside. Each run of the factory redirects that pointer to the newest
        // platform.
        GameNotificationsManager::PlatformFactory = [this] {
            auto p = std::make_unique<uitest::InMemoryNotificationsPlatform>();
            platform = p.get();
            return p;
        };
    }
    void TearDown() override {
        // The factory is static and its lambda captures this fixture, so it must be cleared before
        // the fixture dies.
        GameNotificationsManager::PlatformFactory = nullptr;
        EngineTest::TearDown();
    }
    GameNotificationsManager& make() {
        return engine::GameObject::create("Notifications").addComponent<GameNotificationsManager>();
    }
    // Local time 2026-03-01 at h:m (the fixture's local offset is 0).
    void setLocalTime(int h, int m) {
        // The base is midnight UTC on 1 March 2026, and 23:30 adds 84600 seconds to it.
        engine::CalendarClock::pin(system_clock::time_point(seconds(1772323200 + h * 3600 + m * 60)));
    }
    // The day is a day of March 2026. The result is dereferenced unchecked, so the parts must form
    // a valid date.
    static DateTime local(int day, int hour, int minute = 0) {
        return *DateTime::FromParts(2026, 3, day, hour, minute, 0, 0, DateTimeKind::Local);
    }
    // A missing reminder and one without a delivery time both read "none", so a failed comparison
    // prints text instead of following a null pointer.
    std::string deliveryOf(NotificationType id) const {
        const GameNotification* n = platform->find(static_cast<std::int32_t>(id));
        return n && n->DeliveryTime ? n->DeliveryTime->Format(false) : "none";
    }
    uitest::InMemoryNotificationsPlatform* platform = nullptr;
};

TEST_F(NotificationsTest, NeverCountedPlayerGetsDayRemindersAtEleven) {
    Persistence::SetLastActiveTime(); // a visit a minute ago: this start is not counted again
    auto& m = make();
    m.Initialize("tumblefist_reminders", texts(10));
    // No hour histogram is stored at this point, so the day reminders below fall back to 11:00.
    EXPECT_FALSE(engine::Prefs::hasKey("VisitedTime"));
    m.onApplicationPause(true);
    EXPECT_FALSE(m.inForeground);
    EXPECT_EQ(platform->Scheduled.size(), 5u);
    EXPECT_EQ(deliveryOf(NotificationType::DAY_NEXT), local(2, 11).Format(false));
    EXPECT_EQ(deliveryOf(NotificationType::DAY_2), local(3, 11).Format(false));
    EXPECT_EQ(deliveryOf(NotificationType::DAY_3), local(4, 11).Format(false));
    EXPECT_EQ(deliveryOf(NotificationType::DAY_7), local(8, 11).Format(false));
    EXPECT_EQ(deliveryOf(NotificationType::HOURS), local(1, 20).Format(false)); // 12:00 + 8 h
    const GameNotification& first = *platform->find(1);
    EXPECT_EQ(first.Title, "text0");
    EXPECT_EQ(first.Body, "text1");
    EXPECT_EQ(first.SmallIcon, "ic_stat_mail");
    EXPECT_EQ(first.LargeIcon, "big");
    EXPECT_FLOAT_EQ(first.Color.g, 179.f / 255.f);
    EXPECT_EQ(first.Channel, "tumblefist_reminders");
    EXPECT_EQ(platform->find(5)->Title, "text8");
}

TEST_F(NotificationsTest, LeavingLateSchedulesNextDayAtTheMostVisitedHour) {
    VisitedTimesWrapper h;
    // Hour 20 leads hour 9 by three visits to two, and a single visit at 23 cannot overtake it.
    h.visitedTimes[9] = 2;
    h.visitedTimes[20] = 3;
    engine::Prefs::setString("VisitedTime", h.ToJson());
    setLocalTime(23, 30);
    auto& m = make();
    GameNotificationsManager::CountVisit(); // the game started at 23:xx
    m.Initialize("c", texts(10));
    m.onApplicationPause(true);
    EXPECT_EQ(deliveryOf(NotificationType::DAY_NEXT), local(2, 20).Format(false));
    EXPECT_EQ(deliveryOf(NotificationType::DAY_7), local(8, 20).Format(false));
    // Eight hours after 23:30 crosses midnight and gives 07:30 on 2 March. This reminder ignores
    // the favourite hour.
    EXPECT_EQ(deliveryOf(NotificationType::HOURS), local(2, 7, 30).Format(false));
}

TEST_F(NotificationsTest, TextCountDecidesWhatIsScheduled) {
    // Reminders use texts in pairs: ten fill five, while nine leave the fifth without a body, so
    // it is dropped. Below eight nothing is scheduled and the error is logged.
    struct Case {
        int texts;
        std::size_t scheduled;
        bool error;
    } cases[] = {{10, 5, false}, {9, 4, false}, {8, 4, false}, {7, 0, true}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts);
        // Each case needs a fresh world and an empty log, or an error logged by an earlier case
        // would still be found in a later one.
        engine::World::current().reset();
        log.clear();
        auto& m = make();
        m.Initialize("c", texts(c.texts));
        m.ScheduleAllNotifications();
        EXPECT_EQ(platform->Scheduled.size(), c.scheduled);
        EXPECT_EQ(log.contains(engine::LogLevel::Error, "Cant show notifications!"), c.error);
        EXPECT_EQ(platform->find(5) != nullptr, c.texts >= 10);
    }
}

TEST_F(NotificationsTest, ReturningWithdrawsEveryReminderAndCountsTheVisit) {
    auto& m = make();
    m.Initialize("c", texts(10));
    m.onApplicationPause(true);
    ASSERT_EQ(platform->Scheduled.size(), 5u);
    // Ids cancelled before the return are dropped here, because the list is compared exactly,
    // order included, further down.
    platform->CancelledIds.clear();
    setLocalTime(15, 0); // three hours later: a new visit
    m.onApplicationPause(false);
    EXPECT_TRUE(m.inForeground);
    EXPECT_TRUE(platform->Scheduled.empty());
    EXPECT_EQ(platform->CancelledIds, (std::vector<std::int32_t>{5, 1, 2, 3, 4}));
    auto hist = VisitedTimesWrapper::FromJson(engine::Prefs::getString("VisitedTime"));
    ASSERT_TRUE(hist);
    EXPECT_EQ(hist->visitedTimes[12], 0) << "loading the scene at 12:00 was no visit";
    EXPECT_EQ(hist->visitedTimes[15], 1);
}

// The manager is made anew at every load of the game scene: that is no visit, and an attempt more
// than 30 minutes after the last one does not move the hour the reminders come at.
TEST_F(NotificationsTest, AReloadedSceneIsNoVisitButComingBackIs) {
    // The loads are two hours apart, so the 30-minute limit cannot be what keeps them from
    // counting.
    for (int hour : {12, 14, 16}) {
        setLocalTime(hour, 0);
        engine::World::current().reset();
        make().Initialize("c", texts(10));
    }
    EXPECT_FALSE(engine::Prefs::hasKey("VisitedTime")) << "three scene loads, no visit";
    auto& m = make();
    m.Initialize("c", texts(10));
    m.onApplicationPause(true);
    setLocalTime(18, 0);
    m.onApplicationPause(false);
    auto hist = VisitedTimesWrapper::FromJson(engine::Prefs::getString("VisitedTime"));
    ASSERT_TRUE(hist);
    EXPECT_EQ(hist->visitedTimes[18], 1) << "back after a break: a visit";
    EXPECT_EQ(hist->visitedTimes[14], 0);
}

TEST_F(NotificationsTest, EscapedLineBreakInBodyBecomesTwoLines) {
    auto& m = make();
    m.Initialize("c", texts(8));
    // In the source text "\\n" is a backslash followed by the letter n, the form an escaped line
    // break has inside a plain string.
    m.CreateAndSchedule(NotificationType::DAY_2, "T", "Come back!\\nYour fighter waits", local(3, 11));
    EXPECT_EQ(platform->find(2)->Body, "Come back!\nYour fighter waits");
    // Escapes resolve from left to right. A doubled backslash becomes one and uses up both
    // characters, so the n after it stays a letter, and the unknown \q is kept whole.
    EXPECT_EQ(GameNotificationsManager::ResolveEscapes("a\\tb\\\\n\\q"), "a\tb\\n\\q");
}

TEST_F(NotificationsTest, NotificationWithoutIdGetsAPositiveOne) {
    auto& m = make();
    m.Initialize("c", texts(8));
    GameNotification n = m.CreateNotification();
    n.Title = "free";
    m.ScheduleNotification(n);
    // The id is read from the platform's entry, not from the local n. Both assertions stop the
    // test before an empty list or an unset id is dereferenced.
    ASSERT_EQ(platform->Scheduled.size(), 1u);
    ASSERT_TRUE(platform->Scheduled[0].Id);
    EXPECT_GE(*platform->Scheduled[0].Id, 0);
}

TEST_F(NotificationsTest, MisuseFailsToTheCaller) {
    auto& m = make();
    m.onApplicationPause(true); // ignored before Initialize
    m.ScheduleAllNotifications();
    EXPECT_TRUE(log.contains("Cant show notifications!"));
    // A plain try block is used so the message can be compared too. ADD_FAILURE is reached only if
    // nothing was thrown.
    try {
        m.CreateNotification();
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Must call Initialize() first.");
    }
    EXPECT_THROW(m.CancelAllNotifications(), std::logic_error);
    m.Initialize("", {});
    try {
        m.Initialize("again", {});
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "NotificationsManager already initialized.");
    }
    // The refused second Initialize must not have registered a channel of its own, so there is
    // exactly one.
    ASSERT_EQ(platform->Channels.size(), 1u);
    const GameNotificationChannel& ch = platform->Channels[0];
    EXPECT_EQ(ch.Id, "tumblefist.game");
    EXPECT_EQ(ch.Name, "Game Channel");
    EXPECT_EQ(ch.Description, "Generic notifications");
    EXPECT_EQ(ch.Style, NotificationStyle::Popup);
    EXPECT_TRUE(ch.ShowLights && ch.Vibrates && ch.HighPriority && !ch.ShowsBadge);
    EXPECT_EQ(platform->DefaultChannelId, "tumblefist.game");
}

TEST_F(NotificationsTest, OneArgumentInitializeUsesLocalisedIds) {
    auto& m = make();
    m.Initialize("c"); // no Locale: the ids themselves
    // Ten ids make five title and body pairs. The assertion also guards the indexing of the first
    // title and the last body.
    ASSERT_EQ(m.NotificationTexts.size(), 10u);
    EXPECT_EQ(m.NotificationTexts[0], "SID_NOTIF_DAY1_T");
    EXPECT_EQ(m.NotificationTexts[9], "SID_NOTIF_8HOURS_D");
}

} // namespace
