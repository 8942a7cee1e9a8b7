/*
 * Simulates advertisements with one shared state record that holds at most one full-screen break.
 * Starting a break stores its outcome callback and end time, pauses the game and launches a
 * coroutine that waits for that time. Running out, being closed and being replaced all go through
 * finishBreak, which lifts the pause before it reports the outcome; reset alone drops a break
 * without reporting.
 */
#include "adapters/AdsManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <utility>

namespace {

enum class BreakEnd { Watched, Closed, Replaced };
using BreakCallback = std::function<void(BreakEnd)>;

struct AdState {
    double readyDelay = 0.5;
    bool rewardedLoaded = true;
    double rewardedSeconds = 3.0;
    double interstitialSeconds = 2.0;
    bool banner = false;
    // None marks that no break is on screen; the end time and callback matter only while this is
    // something else.
    AdsManager::Kind kind = AdsManager::Kind::None;
    std::string placement;
    double endsAt = 0;
    BreakCallback onResult;
    engine::CancellationToken token;
};

AdState& ads() {
    return engine::Engine::current().get<AdState>();
}

// The name the game's pause is held under while a break is on screen: as on a phone, the game
// stands still until the break ends.
constexpr const char* kPauseHolder = "advertisement";

const char* outcomeText(BreakEnd end) {
    switch (end) {
    case BreakEnd::Watched:
        return ", watched)";
    case BreakEnd::Closed:
        return ", closed)";
    case BreakEnd::Replaced:
        break;
    }
    return ", replaced)";
}

// Ends the break on screen and reports how it ended to whoever asked for it.
void finishBreak(BreakEnd end) {
    AdState& s = ads();
    // With no break on screen there is no pause to lift and nobody to tell, so closing twice is
    // harmless.
    if (s.kind == AdsManager::Kind::None) return;
    // Otherwise the countdown of a closed or replaced break could run out later and end its
    // successor as watched.
    s.token.cancel();
    s.kind = AdsManager::Kind::None;
    engine::Time::resume(kPauseHolder);
    // The callback is taken out first and the state is not touched after the call, so a callback
    // may itself start a break.
    BreakCallback cb = std::exchange(s.onResult, nullptr);
    engine::log::info("ads: break ended (" + s.placement + outcomeText(end));
    if (cb) cb(end);
}

engine::Task<> countdown(double endsAt) {
    co_await engine::until([endsAt] { return engine::Time::realtimeSinceStartup() >= endsAt; });
    finishBreak(BreakEnd::Watched);
}

void startBreak(AdsManager::Kind kind, const std::string& placement, double seconds, BreakCallback cb) {
    finishBreak(BreakEnd::Replaced); // a new break replaces one that is still on screen
    AdState& s = ads();
    s.kind = kind;
    s.placement = placement;
    s.endsAt = engine::Time::realtimeSinceStartup() + seconds;
    s.onResult = std::move(cb);
    // The previous token may already be cancelled, so each countdown gets a fresh one.
    s.token = engine::CancellationToken();
    engine::Time::pause(kPauseHolder);
    engine::log::info(std::string("ads: ") +
                      (kind == AdsManager::Kind::Rewarded ? "rewarded " : "interstitial ") + placement +
                      (AdsManager::UserAcceptTerms() ? "" : " (non-personalised)"));
    engine::startFree(countdown(s.endsAt), s.token);
}

} // namespace

// Compared with the clock on every call, not latched: raising the delay past the current time
// makes this false again.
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
    // Fixed at the request, so a later setRewardedLoaded does not change how this break pays.
    bool substitute = !ads().rewardedLoaded;
    // A stand-in interstitial pays once it is over, closed or not; a replaced break never pays.
    BreakCallback deliver = [keeper, substitute, cb = std::move(onResult)](BreakEnd end) {
        if (!keeper || !cb) return; // the asking object is gone: nobody to tell
        cb(end == BreakEnd::Watched || (substitute && end == BreakEnd::Closed));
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
// Keeps the last break's name after it ends; showing() tells whether it is current.
const std::string& AdsManager::showingPlacement() {
    return ads().placement;
}

// A 3 second break started at 10 s ends at 13 s, so at 11.5 s this gives 1.5. The clamp covers the
// moment between the end time and the countdown's next check.
double AdsManager::secondsLeft() {
    if (ads().kind == Kind::None) return 0;
    double left = ads().endsAt - engine::Time::realtimeSinceStartup();
    return left > 0 ? left : 0;
}

void AdsManager::CloseAd() {
    finishBreak(BreakEnd::Closed);
}
bool AdsManager::UserAcceptTerms() {
    return engine::Prefs::getInt("UserAcceptTerms", 0) == 1;
}
void AdsManager::SetUserAcceptTerms(bool accepted) {
    engine::Prefs::setInt("UserAcceptTerms", accepted ? 1 : 0);
}

void AdsManager::setRewardedLoaded(bool loaded) {
    ads().rewardedLoaded = loaded;
}

// Applies from the next break on, since a running one already has its end time.
void AdsManager::setBreakSeconds(double rewarded, double interstitial) {
    ads().rewardedSeconds = rewarded;
    ads().interstitialSeconds = interstitial;
}

// The ready delay and break lengths keep their configured values.
void AdsManager::reset() {
    AdState& s = ads();
    s.token.cancel();
    if (s.kind != Kind::None) engine::Time::resume(kPauseHolder);
    s.kind = Kind::None;
    s.onResult = nullptr;
    s.banner = false;
    s.rewardedLoaded = true;
}
