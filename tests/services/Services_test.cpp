// Device language, links, review and haptics in headless mode (they log instead of reaching
// the desktop).
#include "platform/services/DeviceLanguage.h"
#include "platform/services/Haptics.h"
#include "platform/services/InAppReview.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/SocialSdk.h"
#include "tests/support/EngineTest.h"

#include <cstdlib>
#include <optional>

namespace {

// Sets or clears an environment variable for the scope of a test.
class ScopedEnv {
  public:
    // No value clears the variable, while an empty string sets it to empty; the language test
    // needs both states.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once the variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist before is removed again rather than left behind as empty.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DeviceLanguage, FirstSetVariableOfLcAllLcMessagesLangDecides) {
    struct Case {
        std::optional<std::string> lcAll, lcMessages, lang;
        std::string expected;
    };
    // Each row gives the three variables in order of precedence, then the expected code. In the
    // third row "de_DE@euro" beats two Russian values and is cut to "de". "RU_ru" shows
    // lower-casing, and values that name no language, such as "C" or "12345", give "en".
    const Case cases[] = {
        {std::nullopt, std::nullopt, "ru_RU.UTF-8", "ru"},
        {std::nullopt, "ru_UA.UTF-8", "en_GB.UTF-8", "ru"},
        {"de_DE@euro", "ru_RU.UTF-8", "ru_RU.UTF-8", "de"},
        {"", std::nullopt, "ru", "ru"}, // empty counts as unset
        {std::nullopt, std::nullopt, "C.UTF-8", "en"},
        {std::nullopt, std::nullopt, "POSIX", "en"},
        {std::nullopt, std::nullopt, std::nullopt, "en"},
        {std::nullopt, std::nullopt, "RU_ru", "ru"},
        {std::nullopt, std::nullopt, "12345", "en"},
    };
    for (const auto& c : cases) {
        // The three guards are destroyed at the end of each pass, so one row's settings cannot
        // leak into the next.
        ScopedEnv a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
        EXPECT_EQ(engine::deviceLanguage(), c.expected)
            << c.lcAll.value_or("-") << " " << c.lcMessages.value_or("-") << " " << c.lang.value_or("-");
    }
}

class HeadlessServices : public tftest::EngineTest {};

TEST_F(HeadlessServices, LinksAreCheckedAndLoggedAndTheReviewOpensTheStorePage) {
    EXPECT_TRUE(engine::LinkOpener::open("https://example.org/privacy"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Open link: https://example.org/privacy"));
    // The refused samples cover a file scheme, a space inside a web address, a script scheme and
    // an empty address.
    for (const char* bad : {"file:///etc/passwd", "https://x.org/a b", "javascript:alert(1)", ""}) {
        EXPECT_FALSE(engine::LinkOpener::open(bad)) << bad;
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, std::string("Refused to open link: ") + bad));
    }
    EXPECT_EQ(engine::LinkOpener::desktopAddress("market://details?id=tumblefist.game"),
              "https://play.google.com/store/apps/details?id=tumblefist.game");

    engine::InAppReview::requestReview();
    EXPECT_TRUE(log.contains("In-app review: opening the store page"));
    // The log holds the market form of the address, not the web form that desktopAddress()
    // returns.
    EXPECT_TRUE(log.contains("Open link: market://details?id=tumblefist.game"));
}

TEST_F(HeadlessServices, HapticPulsesAreLoggedAtDebugUnlessSwitchedOff) {
    engine::Haptics::setEnabled(true);
    engine::Haptics::medium();
    engine::Haptics::heavy();
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "Haptic pulse: medium"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "Haptic pulse: heavy"));
    // Drops the two pulses above, so an empty log proves that the switched-off pulse wrote nothing
    // at any level.
    log.clear();
    engine::Haptics::setEnabled(false);
    engine::Haptics::heavy();
    EXPECT_TRUE(log.entries().empty());
    // The switch is static, so it is turned back on for whatever runs next.
    engine::Haptics::setEnabled(true);
}

TEST_F(HeadlessServices, SocialSdkInitialisesOnceAndReportsVisibility) {
    engine::SocialSdk::reset();
    engine::SocialSdk::activateApp();
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Warning, "Social SDK: app activation reported before initialisation"));
    int completed = 0;
    std::vector<bool> visibility;
    engine::SocialSdk::init([&] { ++completed; }, [&](bool shown) { visibility.push_back(shown); });
    EXPECT_TRUE(engine::SocialSdk::isInitialized());
    // Completion is expected before init() returns, as no frame runs in between.
    EXPECT_EQ(completed, 1);
    engine::SocialSdk::notifyGameShown(false);
    engine::SocialSdk::notifyGameShown(true);
    EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
    engine::SocialSdk::activateApp();
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Social SDK: app activated"));
    // Both callbacks refer to locals of this test, so the SDK must not call them after it ends.
    engine::SocialSdk::reset();
}

} // namespace
