/*
 * Simulates full-screen advertising breaks around one process-wide state record that all the
 * functions here share. Starting a break stores its kind, placement, end time and callback, then
 * launches a coroutine that waits on real time. The countdown, an early close and a newer break
 * all end in the same function, which frees the state before it reports the result.
 */
#include "adapters/AdsManager.h"

#include "platform/core/Log.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <utility>

namespace {

struct AdState {
    double readyDelay = 0.5;
    bool rewardedLoaded = true;
    double rewardedSeconds = 3.0;
    double interstitialSeconds = 2.0;
    bool banner = false;
    AdsManager::Kind kind = AdsManager::Kind::None;
    std::string placement;
    double endsAt = 0;
    AdsManager::RewardCallback onResult;
    engine::CancellationToken token;
};

AdState& ads() {
    static AdState s;
    return s;
}

// Ends the break on screen and reports its result to whoever asked for it.
void finishBreak(bool watched) {
    AdState& s = ads();
    if (s.kind == AdsManager::Kind::None) return;
    // Stops the countdown of a break that ends early; left running, it would wake later and end
    // whichever break was then on screen.
    s.token.cancel();
    s.kind = AdsManager::Kind::None;
    // The callback is taken out, with the kind already None, before it is called, so a callback
    // that asks about the break or starts another finds the state idle.
    AdsManager::RewardCallback cb = std::exchange(s.onResult, nullptr);
    engine::log::info("ads: break ended (" + s.placement + (watched ? ", watched)" : ", closed)"));
    if (cb) cb(watched);
}

engine::Task<> countdown(double endsAt) {
    co_await engine::until([endsAt] { return engine::Time::realtimeSinceStartup() >= endsAt; });
    finishBreak(true);
}

void startBreak(AdsManager::Kind kind, const std::string& placement, double seconds,
                AdsManager::RewardCallback cb) {
    finishBreak(false); // a new break replaces one that is still on screen
    AdState& s = ads();
    s.kind = kind;
    s.placement = placement;
    s.endsAt = engine::Time::realtimeSinceStartup() + seconds;
    s.onResult = std::move(cb);
    // The previous break's token was cancelled when it ended, so its countdown and the new one
    // must not share a token.
    s.token = engine::CancellationToken();
    engine::log::info(std::string("ads: ") +
                      (kind == AdsManager::Kind::Rewarded ? "rewarded " : "interstitial ") + placement);
    engine::startFree(countdown(s.endsAt), s.token);
}

} // namespace

bool AdsManager::IsReady() {
    return engine::Time::realtimeSinceStartup() >= ads().readyDelay;
}
void AdsManager::setReadyDelay(double seconds) {
    ads().readyDelay = seconds;
}
double AdsManager::readyDelay() {
    return ads().readyDelay;
}

void AdsManager::ShowRewardedWithSubstitution(engine::GameObject* owner, RewardCallback onResult,
                                              const std::string& placement) {
    engine::Ref<engine::GameObject> keeper(owner);
    // Decided when the break is requested; changing the setting while it runs does not alter its
    // result.
    bool substitute = !ads().rewardedLoaded;
    RewardCallback deliver = [keeper, substitute, cb = std::move(onResult)](bool watched) {
        if (!keeper || !cb) return; // the asking object is gone: nobody to tell
        // A substitute counts as watched even when it is closed early or replaced by another
        // break.
        cb(substitute ? true : watched);
    };
    if (substitute)
        startBreak(Kind::Interstitial, placement + "_i", ads().interstitialSeconds, std::move(deliver));
    else
        startBreak(Kind::Rewarded, placement, ads().rewardedSeconds, std::move(deliver));
}

void AdsManager::ShowInterstitial(const std::string& placement) {
    startBreak(Kind::Interstitial, placement, ads().interstitialSeconds, nullptr);
}

void AdsManager::ShowBanner() {
    if (!ads().banner) engine::log::info("ads: banner shown");
    ads().banner = true;
}

void AdsManager::HideBanner() {
    ads().banner = false;
}
bool AdsManager::bannerShown() {
    return ads().banner;
}
AdsManager::Kind AdsManager::showing() {
    return ads().kind;
}
const std::string& AdsManager::showingPlacement() {
    // The name stays after a break ends, so check showing() before treating it as current.
    return ads().placement;
}

double AdsManager::secondsLeft() {
    // The end time is also left over from the last break, so the kind decides first.
    if (ads().kind == Kind::None) return 0;
    double left = ads().endsAt - engine::Time::realtimeSinceStartup();
    // Time can pass the end before the countdown resumes: an end at 13.0 read at 13.02 gives 0,
    // not -0.02.
    return left > 0 ? left : 0;
}

void AdsManager::CloseAd() {
    finishBreak(false);
}
void AdsManager::setRewardedLoaded(bool loaded) {
    ads().rewardedLoaded = loaded;
}

void AdsManager::setBreakSeconds(double rewarded, double interstitial) {
    ads().rewardedSeconds = rewarded;
    ads().interstitialSeconds = interstitial;
}

void AdsManager::reset() {
    AdState& s = ads();
    // The pending callback is dropped without being called. The ready delay and break lengths keep
    // their values.
    s.token.cancel();
    s.kind = Kind::None;
    s.onResult = nullptr;
    s.banner = false;
    s.rewardedLoaded = true;
}
