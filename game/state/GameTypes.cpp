/*
 * Gives each rewarded-advertisement reason its placement name, spelled exactly as the enumerator;
 * a number cast from outside the enumeration gives an empty view instead of failing.
 */
#include "game/state/GameTypes.h"

std::string_view toString(RewardWait wait) {
    switch (wait) {
    case RewardWait::Punch:
        return "Punch";
    case RewardWait::Revive:
        return "Revive";
    case RewardWait::Unlock:
        return "Unlock";
    case RewardWait::xMoney:
        return "xMoney";
    case RewardWait::Skill:
        return "Skill";
    case RewardWait::PowerUpgrade:
        return "PowerUpgrade";
    case RewardWait::DefenceUpgrade:
        return "DefenceUpgrade";
    }
    return "";
}
