#pragma once
// The framework's own interface assets, built in code and registered with the asset loader by
// address: the rate-us dialog "UIRateUs", the message popup "UIPopupMessage", a full-screen panel
// "UIBigPanel", the transition cover "UILoaderBetween" and the fly-to icon "UIResVFXAsync"; plus
// the pool entry of the pooled fly-to icon (tag "UIResVFX") and a main canvas with a popup layer.
// Layouts are in canvas units of the 1080 x 1920 reference screen.
#include "framework/core/TheObjectPool.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Vornkit {

namespace UIAssetAddress {
inline constexpr const char* RateUs = "UIRateUs";
inline constexpr const char* PopupMessage = "UIPopupMessage";
inline constexpr const char* BigPanel = "UIBigPanel";
inline constexpr const char* LoaderBetween = "UILoaderBetween";
inline constexpr const char* ResVFXAsync = "UIResVFXAsync";
inline constexpr const char* SoftIcon = "Resource/SOFT.png";
} // namespace UIAssetAddress

// Registers every template and picture above (again after the asset loader was reset).
void registerUIAssets();

// A screen-space canvas tagged "MainCanvas" with a child "PopupsContainer" (tagged so) that
// fits the safe area; returns the canvas object.
engine::GameObject& createMainCanvas(const char* name = "MainCanvas");

// The inactive template of the pooled fly-to icon, and the pool entry that uses it.
engine::GameObject& createResVFXPrototype();
Pool resVFXPool(int size = 12);

} // namespace Vornkit
