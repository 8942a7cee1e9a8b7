#pragma once
// The screen that ends every attempt: after a win the level's money and a multiplier wheel
// (watch a rewarded advertisement to get the money again times the multiplier, or skip); after a
// loss the loss panel with the same skip, and no claim: nothing was won, so no advertisement
// pays for it. Both ways reload the game scene.
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

#include <cstdint>

#include "platform/ui/Text.h"
class RouletteUI;

class ClaimUI : public engine::Component {
  public:
    static inline engine::PerEngine<engine::Ref<ClaimUI>> Instance;

    engine::Ref<engine::GameObject> claimUI;
    engine::Ref<engine::GameObject> winUI, loseUI;
    engine::Ref<engine::GameObject> noThanksBut;
    // The claim button: shown only after a win that earned money.
    engine::Ref<engine::GameObject> claimBut;
    engine::Ref<RouletteUI> roulette;
    engine::Ref<engine::Text> levelMoneyText;
    engine::Ref<engine::Text> claimMoneyText;
    engine::Event<> noHaveMoney;

    std::int32_t addMoney = 0;
    bool isWin = false;
    bool nomoney = false;

    void Init(bool isWinIn, std::int32_t money);
    void Claim();
    void GetReward();
    void Skip();
    void SkipNext();
    // The bonus on offer now: the level's money times the wheel's multiplier.
    std::int32_t bonus() const;
    // Whether the claim is on offer: a win that earned money.
    bool canClaim() const;

    void onAdded() override; // publishes Instance

    void update() override;
    void onDestroy() override;

    static constexpr double kSkipDelay = 1.5;

  private:
    engine::Task<> revealSkip();
};
