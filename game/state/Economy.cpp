#include "game/state/Economy.h"

#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <cmath>

void Economy::load() {
    upgrade = engine::Prefs::getFloat("PowerMultiple", 0.f);
    defenceUpgrade = engine::Prefs::getFloat("DefenceMultiple", 0.f);
    needMoney = priceFor(upgrade);
    needmoneyDefence = priceFor(defenceUpgrade);
    moneys_ = engine::Prefs::getInt("Money", 0);
}

void Economy::setMoney(std::int32_t value) {
    moneys_ = value;
    engine::Prefs::setInt("Money", value);
    moneyChanged.invoke();
}

std::int32_t Economy::priceFor(float m) {
    return static_cast<std::int32_t>(std::nearbyint((2.f * m + 0.1f) * 100.f));
}

std::int32_t Economy::levelFor(float m) {
    return static_cast<std::int32_t>(std::nearbyint(m * 10.f));
}

void Economy::applyStep(float& multiplier, const char* key, std::int32_t& price) {
    newUpgrade = multiplier + 0.1f;
    multiplier = std::clamp(newUpgrade, 0.f, 1.f);
    engine::Prefs::setFloat(key, multiplier);
    price = priceFor(multiplier);
}

void Economy::stepPower() {
    applyStep(upgrade, "PowerMultiple", needMoney);
}

void Economy::stepDefence() {
    applyStep(defenceUpgrade, "DefenceMultiple", needmoneyDefence);
}

int Economy::GetCountPunch() {
    int ignored = main().punchIgnoreCount;
    if (ignored == 1) return 5;
    if (ignored < 2) return 3;
    return 7;
}
