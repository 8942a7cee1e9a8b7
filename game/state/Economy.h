#pragma once
// The player's economy: the money balance, the power and defence upgrades with their prices, and
// the punch boost. One for each engine; the menu loads it from the preference store when it opens
// and shows it, the fight reads the upgrades and the boost, the levels and the reward pay into it.
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

#include <cstdint>

class Economy {
  public:
    // The game's economy.
    static Economy& main() { return engine::Engine::current().get<Economy>(); }

    // Raised after every change of the balance (the menu redraws its labels and buttons).
    engine::Event<> moneyChanged;

    // --- money ---
    // The balance, always within 0..2^31-1 (what the store's int holds).
    std::int32_t Money() const { return static_cast<std::int32_t>(moneys_); }
    // Sets and stores the balance ("Money"); a value beyond 0..2^31-1 is held at that end (with
    // a warning), so a sum never wraps around.
    void setMoney(std::int64_t value);
    void AddMoney(std::int64_t mon) { setMoney(moneys_ + mon); }

    // --- upgrades ---
    float upgrade = 0;                  // power multiplier 0..1
    float defenceUpgrade = 0;           // defence multiplier 0..1
    std::int32_t needMoney = 10;        // price of the next power upgrade
    std::int32_t needMoneyDefence = 10; // price of the next defence upgrade
    float newUpgrade = 0;               // multiplier after the step being bought, unclamped
    // Price of the step after multiplier m: round((2m + 0.1) * 100), halves to even.
    static std::int32_t priceFor(float m);
    // Level shown for multiplier m: round(m * 10).
    static std::int32_t levelFor(float m);
    // True once the multiplier has reached 1.0: the button shows "MAX" and sells nothing.
    static bool atCap(float m) { return m >= 1.f; }
    // One step (+0.1, clamped to 1) of the power or defence multiplier, stored, with its new price.
    void stepPower();
    void stepDefence();

    // --- punch boost ---
    // The boost is on in this attempt (outlives scene reloads).
    bool powerUpRestart = false;
    // Attempts in a row that started without the boost offer being taken.
    std::int32_t punchIgnoreCount = 0;
    // Attempts a newly bought boost lasts: 3, 5 after one ignored offer, 7 after more.
    static int GetCountPunch();

    // Reads the balance and the upgrades from the preference store (the stored keys "Money",
    // "PowerMultiple" and "DefenceMultiple", each held to its range) and prices the next steps.
    void load();

  private:
    void applyStep(float& multiplier, const char* key, std::int32_t& price);

    std::int64_t moneys_ = 0; // wide, so that adding to a full balance cannot overflow
};
