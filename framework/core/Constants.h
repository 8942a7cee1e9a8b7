#pragma once
// Named constants of the framework: preference keys, item types, effect pool tags, languages.

namespace Vornkit::Constants {

namespace UserPrefKeys {
inline constexpr const char* UserEKey = "KW960XSYF";
inline constexpr const char* Lang = "Lang";
inline constexpr const char* VisitedTime = "VisitedTime";
inline constexpr const char* LastActiveTime = "LastActiveTime";
inline constexpr const char* User = "USER_PROFILE";
} // namespace UserPrefKeys

namespace ItemTypes {
inline constexpr const char* LootBox = "LootBox";
inline constexpr const char* Resource = "Resource";
} // namespace ItemTypes

namespace VFX {
inline constexpr const char* SoftVFX = "UIResVFX";
inline constexpr const char* SoftVFXBunch = "UIResVFXBunch";
} // namespace VFX

enum class Lang { en = 0, ru = 1, NUM = 2 };

} // namespace Vornkit::Constants
