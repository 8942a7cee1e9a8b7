#pragma once
// The framework's stateless helpers: collections and text, numbers, 2-D vectors, scene searches
// and platform shortcuts.
#include "framework/core/Rounding.h"
#include "framework/core/ScreenCamera.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vornkit {

namespace detail {
template <class T> std::optional<std::string> textOf(const T& v) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, const char*>)
        return std::string(v);
    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return v;
    else if constexpr (requires { v.ToString(); })
        return v.ToString();
    else if constexpr (requires { v->ToString(); })
        return v ? std::optional<std::string>(v->ToString()) : std::nullopt;
    else
        return std::to_string(v);
}
} // namespace detail

class ExtensionMethods {
  public:
    static bool NotNulAndEmpty(const std::optional<std::string>& Str) { return Str && !Str->empty(); }
    static bool NotNulAndEmpty(std::string_view Str) { return !Str.empty(); }

    // The element at Index, or the element type's default outside 0 … count − 1.
    template <class T> static T GetSafe(const std::vector<T>* SomeList, int Index) {
        if (!SomeList || Index < 0 || Index >= static_cast<int>(SomeList->size())) return T{};
        return (*SomeList)[static_cast<std::size_t>(Index)];
    }
    template <class T> static T GetSafe(const std::vector<T>& SomeList, int Index) {
        return GetSafe(&SomeList, Index);
    }

    template <class T> static bool IsNullOrEmpty(const std::vector<T>* SomeList) {
        return !SomeList || SomeList->empty();
    }

    // A uniformly chosen element, or the default without drawing for an absent or empty list.
    template <class T> static T Random(const std::vector<T>* ChooseFrom) {
        if (IsNullOrEmpty(ChooseFrom)) return T{};
        return (*ChooseFrom)[static_cast<std::size_t>(
            engine::Random::range(0, static_cast<int>(ChooseFrom->size())))];
    }
    template <class T> static T Random(const std::vector<T>& ChooseFrom) { return Random(&ChooseFrom); }

    // Without line feeds, carriage returns and spaces.
    static std::string RemoveNewLinesAndSpaces(const std::optional<std::string>& InStr);

    // Uniform integer in [lower, upper): lower = Value − Delta (1 when below 2), upper =
    // Value + Delta (2 when below 3).
    static int RandomNear(int Value, int Delta);
    // ⌊Value × 100⌋ as text, with "%" when asked.
    static std::string ToPercent(float Value, bool bAddSymbol);
    // Turned counter-clockwise by Degrees.
    static engine::Vec2 Rotate(engine::Vec2 Vec, float Degrees);
    // Degrees from +y towards +x, in 0 … 360.
    static float Angle(engine::Vec2 Vec);
    // Moved in x and y by a random point of the disc of Radius.
    static engine::Vec3 NearInCircleRaidus(engine::Vec3 InitialPos, float Radius);
    // Distinct uniform integers of [Min, Max): all of them in ascending order when the range
    // holds exactly Amount values, none when it holds fewer, else Amount distinct draws.
    static std::vector<int> RndNums(int Min, int Max, int Amount);

    // Strictly inside the screen rectangle widened by the offsets (depth is not considered).
    static bool IsOnScreen(const ScreenCamera* Cam, engine::Vec3 WorldPos, float WidthOffset,
                           float HeightOffset);
    // The point in the main camera's viewport, re-centred and scaled to the canvas.
    static engine::Vec2 WorldToCanvasCoords(engine::Vec3 Pos, engine::Vec2 CanvasSize);
    // Depth-first, pre-order search by name (the object itself first).
    static engine::Transform* FindTransform(engine::Transform* T, std::string_view Name);
    // Returns a pooled object to its pool, destroys any other.
    static void CustomDestroy(engine::GameObject* GO);
};

class Utils {
  public:
    template <class T> static T GetRandomFromList(const std::vector<T>* Entries) {
        return ExtensionMethods::Random(Entries);
    }

    // "( " + each present element's text and a tab + " )"; empty for an absent or empty list.
    template <class T> static std::string ListToString(const std::vector<T>* ListToProceed) {
        if (!ListToProceed || ListToProceed->empty()) return {};
        std::string out = "( ";
        for (const T& e : *ListToProceed)
            if (auto text = detail::textOf(e)) out += *text + "\t";
        return out + " )";
    }

    static std::optional<std::string>
    RemoveAllWhitespacesAndNewLines(const std::optional<std::string>& InString);

    static bool InRange(float InValue, float MinInclusive, float MaxInclusive) {
        return MinInclusive <= InValue && InValue <= MaxInclusive;
    }
    static float Remap(float Value, float AOld, float BOld, float ANew, float BNew) {
        return (Value - AOld) / (BOld - AOld) * (BNew - ANew) + ANew;
    }
    static float Remap(float Value, engine::Vec2 From, engine::Vec2 To, bool bClamped);

    // Pre-order walk from TComp: every component of type C found is appended to FoundList.
    template <class C> static void FindAllComponents(engine::Transform* TComp, std::vector<C*>* FoundList) {
        if (!TComp || !FoundList) return;
        for (C* c : TComp->gameObject().template getComponents<C>())
            FoundList->push_back(c);
        for (engine::Transform* child : TComp->children())
            FindAllComponents(child, FoundList);
    }

    // Links: opened with the engine's link opener, or the handler installed with SetLinkOpener.
    static void OpenURL(const std::string& url, const std::string& pageTitle = "");
    static void OpenGameStoreUrl();
    static void OpenTermsAndPrivacyUrl();
    static void OpenInstagramUrl();
    static void SetLinkOpener(std::function<void(const std::string&)> opener);
    static constexpr const char* ApplicationId = "tumblefist.game";
    // Deployment settings.
    static inline const std::string TermsAndPrivacyUrl = "https://tumblefist.game/terms";
    static inline const std::string InstagramUrl = "https://www.instagram.com/tumblefist.game";
    // Keeps the screen awake (through the installed hook) and logs to the console only in
    // debug builds.
    static void SleepAndLogDisable();
    static void SetKeepScreenOn(std::function<void(bool)> hook);
};

} // namespace Vornkit
