/*
 * Keeps the balance, multipliers and prices in step with the preference store. Loading fills the
 * fields without raising moneyChanged; later changes write the store as they happen.
 */
#include "game/state/Economy.h"

#include "game/state/StoredNumbers.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <cmath>
#include <string>

void Economy::load() {
    upgrade = stored::kPowerMultiple.readFloat();
    defenceUpgrade = stored::kDefenceMultiple.readFloat();
    needMoney = priceFor(upgrade);
    needMoneyDefence = priceFor(defenceUpgrade);
    moneys_ = stored::kMoney.readInt();
}

void Economy::setMoney(std::int64_t value) {
    // Clamped while still 64 bits wide: 2147483647 plus 100 is held at 2147483647 before the
    // narrowing cast.
    const std::int64_t held = std::clamp<std::int64_t>(value, 0, stored::kMoneyMax);
    if (held != value)
        engine::log::warning("Money " + std::to_string(value) + " is outside 0.." +
                             std::to_string(stored::kMoneyMax) + "; the balance is " + std::to_string(held));
    moneys_ = held;
    engine::Prefs::setInt("Money", static_cast<std::int32_t>(held));
    // Raised last, so listeners read the new balance.
    moneyChanged.invoke();
}

std::int32_t Economy::priceFor(float m) {
    // Multiplier 0 costs 10, 0.3 costs 70 and 1 costs 210.
    return static_cast<std::int32_t>(std::nearbyint((2.f * m + 0.1f) * 100.f));
}

std::int32_t Economy::levelFor(float m) {
    return static_cast<std::int32_t>(std::nearbyint(m * 10.f));
}

void Economy::applyStep(float& multiplier, const char* key, std::int32_t& price) {
    newUpgrade = multiplier + 0.1f;
    multiplier = std::clamp(newUpgrade, 0.f, 1.f);
    engine::Prefs::setFloat(key, multiplier);
    // Priced from the clamped multiplier: a step from 1 leaves newUpgrade at 1.1 but the price at
    // 210.
    price = priceFor(multiplier);
}

void Economy::stepPower() {
    applyStep(upgrade, "PowerMultiple", needMoney);
}

void Economy::stepDefence() {
    applyStep(defenceUpgrade, "DefenceMultiple", needMoneyDefence);
}

int Economy::GetCountPunch() {
    int ignored = main().punchIgnoreCount;
    if (ignored == 1) return 5;
    if (ignored < 2) return 3;
    return 7;
}
