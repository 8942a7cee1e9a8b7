/*
 * Runs the screen that closes an attempt. Init stores the result and the money, shows the matching
 * panel and starts the delay for the skip button, while update keeps the bonus text in step with
 * the wheel. Claim only asks for the reward through LevelManager; GetReward pays it and moves on,
 * and Skip moves on without paying.
 */
#include "game/flow/ClaimUI.h"
#include "game/state/StoredNumbers.h"

#include "adapters/AdsManager.h"
#include "game/combat/FighterController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RouletteUI.h"
#include "game/state/Economy.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace {
void setShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->setActive(shown);
}
} // namespace

void ClaimUI::onAdded() {
    Instance = this;
}

void ClaimUI::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void ClaimUI::Init(bool isWinIn, std::int32_t money) {
    setShown(claimUI, true);
    isWin = isWinIn;
    if (engine::Text* t = levelMoneyText.get()) t->setText(std::to_string(money));
    setShown(winUI, isWin);
    if (RouletteUI* r = roulette.get()) r->gameObject().setActive(isWin);
    setShown(loseUI, !isWin);
    addMoney = money;
    // canClaim reads isWin and addMoney, so both must be set before this.
    setShown(claimBut, canClaim());
    if (addMoney == 0) {
        nomoney = true;
        noHaveMoney.invoke();
    }
    startCoroutine(revealSkip());
}

engine::Task<> ClaimUI::revealSkip() {
    co_await engine::waitSeconds(kSkipDelay);
    setShown(noThanksBut, true);
}

std::int32_t ClaimUI::bonus() const {
    RouletteUI* r = roulette.get();
    return addMoney * (r ? r->Multiple() : 1);
}

void ClaimUI::update() {
    if (engine::Text* t = claimMoneyText.get()) t->setText(std::to_string(bonus()));
}

bool ClaimUI::canClaim() const {
    return isWin && addMoney > 0;
}

void ClaimUI::Claim() {
    if (!canClaim()) return;
    if (RouletteUI* r = roulette.get()) r->Stop();
    engine::Prefs::setInt("SkipRew", 0);
    LevelManager::rewardRequested.invoke(RewardWait::xMoney);
}

void ClaimUI::GetReward() {
    if (!canClaim()) return;
    // The bonus is worked out at payout, not in Claim: 50 with a multiplier of 3 adds 150.
    Economy::main().AddMoney(bonus());
    SkipNext();
}

void ClaimUI::Skip() {
    // Capped before the increment, so 4 becomes 5 but a count at kMoneyMax stays there. An attempt
    // without money is not counted.
    if (!nomoney)
        engine::Prefs::setInt("SkipRew", std::min(stored::kSkipRew.readInt(), stored::kMoneyMax - 1) + 1);
    // No interstitial after a revive, nor while lvlCounter is 2 or less.
    if (!FighterController::reviveUsed && LevelManager::lvlCounter > 2) AdsManager::ShowInterstitial("none");
    SkipNext();
}

void ClaimUI::SkipNext() {
    LevelManager* m = LevelManager::Main.get();
    if (!m) return;
    if (isWin)
        m->NextButton();
    else
        m->RestartButton();
}
