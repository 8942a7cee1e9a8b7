#pragma once
// The advertising adapter as the game sees it. On desktop there is no advertising network: the
// adapter reports itself ready a short, configurable moment after start, and every advertisement
// is a simulated full-screen break that counts down in real time. While a break is on screen the
// game stands still (engine::Time::pause), as on a phone. A rewarded break watched to the end
// reports true; one closed early, or replaced by a newer break, reports false. A banner is a
// strip that is shown or hidden. The adapter keeps one stored flag of its own,
// "UserAcceptTerms": whether the player accepted the advertising terms (personalised
// advertisements); without it every break is a non-personalised one.
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

class AdsManager {
  public:
    using RewardCallback = std::function<void(bool)>;
    enum class Kind { None, Interstitial, Rewarded };

    // Whether advertising is ready.
    static bool IsReady();
    // Real seconds after start at which the adapter becomes ready (default 0.5).
    static void setReadyDelay(double seconds);
    static double readyDelay();

    // Shows a rewarded advertisement for `placement`; `onResult` gets true when it was watched
    // to the end and false when it was closed early. When rewarded advertisements are configured
    // as not loaded, an interstitial is shown in its place under `placement` + "_i" and the result
    // is true once it is over. When `owner` no longer exists at the end, nobody is called.
    static void ShowRewardedWithSubstitution(engine::GameObject* owner, RewardCallback onResult,
                                             const std::string& placement);
    // Shows an interstitial advertisement; the game does not wait for it.
    static void ShowInterstitial(const std::string& placement);
    static void ShowBanner();
    static void HideBanner();
    static bool bannerShown();

    // The break on screen, if any, and its countdown (real seconds).
    static Kind showing();
    static const std::string& showingPlacement();
    static double secondsLeft();
    // The player closes the break before its end (a rewarded one then reports false).
    static void CloseAd();

    // The player's answer to the advertising terms, stored under "UserAcceptTerms" (1 accepted,
    // 0 not; anything else reads as not accepted).
    static bool UserAcceptTerms();
    static void SetUserAcceptTerms(bool accepted);

    // Desktop simulation settings.
    static void setRewardedLoaded(bool loaded);
    static void setBreakSeconds(double rewarded, double interstitial);
    // Forgets a break in progress and the banner (tests).
    static void reset();
};
