/*
 * Offers small helpers for text, random numbers, plane geometry, screen tests and transform
 * lookup, and handles the game's links and screen settings. The helpers store nothing between
 * calls; the random ones draw from the engine's generator. Links and the keep-screen-on request
 * pass through hooks held per engine, which must be installed before the calls meant to use them.
 * Without a hook, links go to the engine's LinkOpener and the screen request is skipped.
 */
#include "framework/core/Utils.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/services/LinkOpener.h"

#include <algorithm>
#include <cfenv>
#include <limits>
#include <numeric>

namespace Vornkit {

namespace {
// What the game set for its links and its screen, per engine.
struct Hooks {
    std::function<void(const std::string&)> opener;
    std::function<void(bool)> keepScreenOn;
};
std::function<void(const std::string&)>& linkOpener() {
    return engine::Engine::current().get<Hooks>().opener;
}
std::function<void(bool)>& keepScreenOn() {
    return engine::Engine::current().get<Hooks>().keepScreenOn;
}
// Tabs and other white space stay.
std::string removeLineBreaksAndSpaces(const std::string& in) {
    std::string out;
    for (char c : in)
        if (c != '\n' && c != '\r' && c != ' ') out += c;
    return out;
}
} // namespace

std::string ExtensionMethods::RemoveNewLinesAndSpaces(const std::optional<std::string>& InStr) {
    if (!InStr || InStr->empty()) return {};
    return removeLineBreaksAndSpaces(*InStr);
}

std::optional<std::string>
Utils::RemoveAllWhitespacesAndNewLines(const std::optional<std::string>& InString) {
    // Null stays null and empty stays empty here, whereas RemoveNewLinesAndSpaces turns both into
    // an empty string.
    if (!InString || InString->empty()) return InString;
    return removeLineBreaksAndSpaces(*InString);
}

int ExtensionMethods::RandomNear(int Value, int Delta) {
    // The sums are made in 64 bits so that they cannot overflow int. The floors of 1 and 2 keep
    // results positive. As the upper bound is exclusive, Value 5 with Delta 2 gives 3 to 6, and
    // Value 1 with Delta 3 gives 1 to 3.
    long long lower = static_cast<long long>(Value) - Delta;
    long long upper = static_cast<long long>(Value) + Delta;
    if (lower < 2) lower = 1;
    if (upper < 3) upper = 2;
    lower = std::min<long long>(lower, std::numeric_limits<int>::max());
    upper = std::min<long long>(upper, std::numeric_limits<int>::max());
    return engine::Random::range(static_cast<int>(lower), static_cast<int>(upper));
}

std::string ExtensionMethods::ToPercent(float Value, bool bAddSymbol) {
    // Rounds down, so 0.999 becomes 99 and -0.005 becomes -1. Non-finite input gives 0, and the
    // clamp keeps the cast within the range of long long.
    double scaled = std::floor(static_cast<double>(Value * 100.f));
    long long whole = std::isfinite(scaled) ? static_cast<long long>(std::clamp(scaled, -9.2e18, 9.2e18)) : 0;
    return std::to_string(whole) + (bAddSymbol ? "%" : "");
}

engine::Vec2 ExtensionMethods::Rotate(engine::Vec2 Vec, float Degrees) {
    // Converts degrees to radians; positive angles turn from +x towards +y, so (1, 0) by 90 gives
    // about (0, 1).
    float radians = Degrees * 0.017453292f;
    float s = std::sin(radians), c = std::cos(radians);
    return {c * Vec.x - s * Vec.y, s * Vec.x + c * Vec.y};
}

float ExtensionMethods::Angle(engine::Vec2 Vec) {
    // With x passed first, the angle is measured from +y towards +x: (0, 1) gives 0, (1, 0) gives
    // 90, and (-1, 0) gives -90, which is lifted to 270.
    float degrees = std::atan2(Vec.x, Vec.y) * 57.29578f;
    return Vec.x < 0 ? degrees + 360.f : degrees;
}

engine::Vec3 ExtensionMethods::NearInCircleRaidus(engine::Vec3 InitialPos, float Radius) {
    // A uniform point of the unit disc by rejection from the enclosing square.
    float x, y;
    do {
        x = engine::Random::range(-1.f, 1.f);
        y = engine::Random::range(-1.f, 1.f);
    } while (x * x + y * y > 1.f);
    return {InitialPos.x + x * Radius, InitialPos.y + y * Radius, InitialPos.z};
}

std::vector<int> ExtensionMethods::RndNums(int Min, int Max, int Amount) {
    long long count = static_cast<long long>(Max) - Min;
    // Max is exclusive: Min 3 and Max 7 offer 3 to 6. The upper limit bounds the memory taken by
    // the full list.
    if (count <= 0 || count < Amount || count > 1'000'000) return {};
    std::vector<int> all(static_cast<std::size_t>(count));
    std::iota(all.begin(), all.end(), Min);
    // Asking for the whole range returns it in ascending order, unshuffled.
    if (count == Amount) return all;
    // Partial shuffle: the first Amount entries become a uniform choice of distinct values.
    std::size_t n = static_cast<std::size_t>(std::max(Amount, 0));
    for (std::size_t i = 0; i < n; ++i) {
        // Drawing from i onward leaves the entries already chosen untouched, which keeps them
        // distinct.
        int j = engine::Random::range(static_cast<int>(i), static_cast<int>(all.size()));
        std::swap(all[i], all[static_cast<std::size_t>(j)]);
    }
    all.resize(n);
    return all;
}

bool ExtensionMethods::IsOnScreen(const ScreenCamera* Cam, engine::Vec3 WorldPos, float WidthOffset,
                                  float HeightOffset) {
    if (!Cam) return false;
    engine::Vec3 p = Cam->WorldToScreenPoint(WorldPos);
    // Positive offsets widen the accepted area on both sides: a width of 1080 with offset 50
    // accepts x between -50 and 1130, ends excluded.
    return -WidthOffset < p.x && p.x < static_cast<float>(engine::Screen::width()) + WidthOffset &&
           -HeightOffset < p.y && p.y < static_cast<float>(engine::Screen::height()) + HeightOffset;
}

engine::Vec2 ExtensionMethods::WorldToCanvasCoords(engine::Vec3 Pos, engine::Vec2 CanvasSize) {
    ScreenCamera* cam = ScreenCamera::Main();
    if (!cam) return {};
    engine::Vec3 v = cam->WorldToViewportPoint(Pos);
    // Shifts the origin to the canvas centre: on a canvas 1000 wide, viewport x 0.75 gives 250.
    return {CanvasSize.x * (v.x - 0.5f), CanvasSize.y * (v.y - 0.5f)};
}

engine::Transform* ExtensionMethods::FindTransform(engine::Transform* T, std::string_view Name) {
    if (!T || Name.empty()) return nullptr;
    // The search starts with T itself and goes depth first, finishing one child's whole subtree
    // before the next child.
    if (T->gameObject().name() == Name) return T;
    for (engine::Transform* child : T->children())
        if (engine::Transform* found = FindTransform(child, Name)) return found;
    return nullptr;
}

float Utils::Remap(float Value, engine::Vec2 From, engine::Vec2 To, bool bClamped) {
    // From.x and From.y must differ, since their distance is the divisor. The clamp below takes
    // To.x as the lower end.
    float result = To.x + (Value - From.x) / (From.y - From.x) * (To.y - To.x);
    if (bClamped) {
        if (result < To.x) return To.x;
        if (result > To.y) return To.y;
    }
    return result;
}

void Utils::SetLinkOpener(std::function<void(const std::string&)> opener) {
    linkOpener() = std::move(opener);
}

void Utils::OpenURL(const std::string& url, const std::string&) {
    if (linkOpener())
        linkOpener()(url);
    else
        engine::LinkOpener::open(url);
}

void Utils::OpenGameStoreUrl() {
    OpenURL(std::string("market://details?id=") + ApplicationId);
}
void Utils::OpenTermsAndPrivacyUrl() {
    OpenURL(TermsAndPrivacyUrl);
}
void Utils::OpenInstagramUrl() {
    OpenURL(InstagramUrl);
}

void Utils::SetKeepScreenOn(std::function<void(bool)> hook) {
    keepScreenOn() = std::move(hook);
}

void Utils::SleepAndLogDisable() {
    // The check matters because calling an empty std::function throws.
    if (keepScreenOn()) keepScreenOn()(true);
#ifdef NDEBUG
    engine::log::setConsoleLevel(engine::LogLevel::Error);
#else
    engine::log::setConsoleLevel(engine::LogLevel::Debug);
#endif
}

} // namespace Vornkit
