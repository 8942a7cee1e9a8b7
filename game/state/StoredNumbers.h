#pragma once
// Every number the game keeps in the preference store, with the range it may take when it is
// read back. A stored value outside its range reads as the nearer end of it, and one that is no
// number (text, NaN, the other kind) as its default, each with a warning: a damaged or
// hand-edited store cannot push the menu or the fight beyond what they were made for.
#include <cstdint>
#include <span>
#include <string>

struct StoredNumber {
    const char* key; // the key, or the first part of a per-skin key ("Skin" + index)
    bool whole;      // an int; else a float
    double lo, hi, defaultValue;
    bool perSkin = false;

    // The key of skin `index` for a per-skin number, else the key.
    std::string keyFor(int index = 0) const { return perSkin ? key + std::to_string(index) : key; }
    int readInt(int index = 0) const;
    float readFloat(int index = 0) const;
};

namespace stored {
inline constexpr std::int32_t kMoneyMax = 2147483647; // the store's int range
// The documented maxima of the content lists bound the indices kept (see docs/architecture.md).
inline constexpr int kMaxLevels = 256;
inline constexpr int kMaxSkins = 64;

inline constexpr StoredNumber kMoney{"Money", true, 0, kMoneyMax, 0};
inline constexpr StoredNumber kLevelId{"LevelId", true, 0, kMaxLevels - 1, 0};
inline constexpr StoredNumber kPunchCount{"PunchCount", true, 0, 7, 0}; // the largest boost is 7 levels
// The skin changers hold "SkinId" to the skins there are (a warning names the stored value).
inline constexpr StoredNumber kSkinId{"SkinId", true, 0, kMaxSkins - 1, 0};
inline constexpr StoredNumber kPowerMultiple{"PowerMultiple", false, 0, 1, 0};
inline constexpr StoredNumber kDefenceMultiple{"DefenceMultiple", false, 0, 1, 0};
inline constexpr StoredNumber kSkinProgress{"Skin", false, 0, 1, 0, true};
inline constexpr StoredNumber kSkinSkill{"SkinSkill", true, 0, 1, 0, true};
inline constexpr StoredNumber kSkipRew{"SkipRew", true, 0, kMoneyMax, 0};
inline constexpr StoredNumber kRateUs{"RateUs", true, -1, 1, 0};
inline constexpr StoredNumber kVibro{"vibro", true, 0, 1, 0};
inline constexpr StoredNumber kSoundOn{"soundOn", true, 0, 1, 0};

// All of them (for the tests and tools that look at a store).
std::span<const StoredNumber> all();
} // namespace stored
