/*
 * Reads a stored number under the range and default its descriptor carries, and lists the
 * descriptors for code that walks a whole store.
 */
#include "game/state/StoredNumbers.h"

#include "platform/prefs/Prefs.h"

int StoredNumber::readInt(int index) const {
    return engine::Prefs::getIntInRange(keyFor(index), static_cast<int>(defaultValue), static_cast<int>(lo),
                                        static_cast<int>(hi));
}

float StoredNumber::readFloat(int index) const {
    return engine::Prefs::getFloatInRange(keyFor(index), static_cast<float>(defaultValue),
                                          static_cast<float>(lo), static_cast<float>(hi));
}

namespace stored {

std::span<const StoredNumber> all() {
    // Static, so the returned span stays valid after the call; a descriptor added to the header is
    // listed only once it is added here.
    static constexpr StoredNumber list[] = {kMoney,         kLevelId,         kPunchCount,   kSkinId,
                                            kPowerMultiple, kDefenceMultiple, kSkinProgress, kSkinSkill,
                                            kSkipRew,       kRateUs,          kVibro,        kSoundOn};
    return list;
}

} // namespace stored
