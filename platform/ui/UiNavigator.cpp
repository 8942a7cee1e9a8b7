#include "platform/ui/UiNavigator.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace engine {
namespace {

// A stick pushed this far along one axis is one step; it must come back under the lower mark
// before the next step.
constexpr float kStickStep = 0.6f;
constexpr float kStickRest = 0.3f;

// What a screen had focused when another screen covered it, and where that button was.
struct CoveredFocus {
    Ref<FocusScope> scope;
    Ref<Button> button;
    ScreenRect rect;
};

// How recently a key counts as in use when a screen comes on top, and how long it must then be
// left alone before it acts on that screen (real seconds).
constexpr double kInUseSeconds = 0.5;
constexpr double kRestSeconds = 0.3;
constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kPadButtons = static_cast<int>(GamepadButton::Count);

// Keys and buttons the player was using in the fight when a screen came on top over it:
// each is held back from that screen until the player has left it alone for a moment, so that a
// punch hammered as the last enemy falls never presses the reward screen's CLAIM.
struct HeldBack {
    std::array<double, kKeys + kPadButtons> lastUsed{}; // real time it was last down or held
    std::array<bool, kKeys + kPadButtons> held{};

    static int indexOf(Key k) { return static_cast<int>(k); }
    static int indexOf(GamepadButton b) { return kKeys + static_cast<int>(b); }
    static bool inUse(int i) {
        return i < kKeys ? Input::getKey(static_cast<Key>(i))
                         : Input::getGamepadButton(static_cast<GamepadButton>(i - kKeys));
    }
    // This frame's use of every key; held-back keys left alone long enough are free again.
    void follow(double now) {
        for (int i = 0; i < kKeys + kPadButtons; ++i) {
            if (inUse(i)) lastUsed[static_cast<std::size_t>(i)] = now;
            if (now - lastUsed[static_cast<std::size_t>(i)] >= kRestSeconds)
                held[static_cast<std::size_t>(i)] = false;
        }
    }
    // A screen came on top: hold back what the player is using.
    void holdInUse(double now) {
        for (int i = 0; i < kKeys + kPadButtons; ++i)
            if (now - lastUsed[static_cast<std::size_t>(i)] < kInUseSeconds &&
                lastUsed[static_cast<std::size_t>(i)] > 0)
                held[static_cast<std::size_t>(i)] = true;
    }
};

struct NavigatorState {
    Ref<FocusScope> top;
    bool screenOnTop = false;        // the last refresh found a screen on top
    long long cancelledOnFrame = -1; // the frame Escape or B last pressed a screen's cancel
    HeldBack heldBack;
    // Given back when the covered screen is on top again.
    std::vector<CoveredFocus> covered;
    bool stickArmed = true;
    std::optional<ScreenRect> focusedRect; // where the focused button was last seen
};

NavigatorState& nav() {
    return Engine::current().get<NavigatorState>();
}

// A press of `k` this frame that may act on the screen on top (not one held back).
bool pressed(Key k) {
    return Input::getKeyDown(k) && !nav().heldBack.held[static_cast<std::size_t>(HeldBack::indexOf(k))];
}
bool pressed(GamepadButton b) {
    return Input::getGamepadButtonDown(b) &&
           !nav().heldBack.held[static_cast<std::size_t>(HeldBack::indexOf(b))];
}

Vec2 centre(const ScreenRect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool isUnder(const GameObject& go, const GameObject& ancestor) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

void collectScopes(Transform& t, std::vector<FocusScope*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (FocusScope* s : go.getComponents<FocusScope>())
        if (s->enabled()) out.push_back(s);
    for (Transform* c : t.children())
        collectScopes(*c, out);
}

void collectButtons(Transform& t, std::vector<Button*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (Button* b : go.getComponents<Button>())
        if (b->isActiveAndEnabled()) out.push_back(b);
    for (Transform* c : t.children())
        collectButtons(*c, out);
}

// The graphics that take the pointer, topmost first, with their rectangles: a button counts only
// where its own graphics are the topmost at its centre.
struct PointerTakers {
    std::vector<std::pair<Graphic*, const RectTransform*>> topFirst;
    PointerTakers() {
        for (Graphic* g : UiEvents::raycastTargets())
            if (const RectTransform* r = g->getComponent<RectTransform>()) topFirst.emplace_back(g, r);
    }
    // The pointer's own hit test (a turned rectangle is hit inside its turned outline).
    Graphic* at(Vec2 p) const {
        for (const auto& [g, r] : topFirst)
            if (r->containsScreenPoint(p)) return g;
        return nullptr;
    }
};

std::vector<UiNavigator::Candidate> candidatesOf(const FocusScope& scope, const PointerTakers& takers) {
    std::vector<Button*> buttons;
    collectButtons(scope.transform(), buttons);
    std::vector<UiNavigator::Candidate> out;
    for (Button* b : buttons) {
        if (!b->isInteractable() || CanvasGroup::alphaOf(b->gameObject()) < 0.01f) continue;
        const RectTransform* rect = b->getComponent<RectTransform>();
        if (!rect) continue;
        const ScreenRect r = rect->screenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        const Graphic* hit = takers.at(centre(r));
        if (!hit || !isUnder(hit->gameObject(), b->gameObject())) continue; // covered, or catches nothing
        out.push_back({b, r});
    }
    return out;
}

const UiNavigator::Candidate* find(const std::vector<UiNavigator::Candidate>& among, const Button* b) {
    for (const auto& c : among)
        if (c.button == b) return &c;
    return nullptr;
}

Button* firstOf(const std::vector<Ref<Button>>& wanted, const std::vector<UiNavigator::Candidate>& among) {
    for (const Ref<Button>& w : wanted)
        if (find(among, w.get())) return w.get();
    return nullptr;
}

// The candidate whose centre lies nearest to `where`'s, or nullptr when there is none.
Button* nearestTo(const ScreenRect& where, const std::vector<UiNavigator::Candidate>& among) {
    Button* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const UiNavigator::Candidate& c : among)
        if (float d = glm::length(centre(c.rect) - centre(where)); d < bestDistance) {
            bestDistance = d;
            best = c.button;
        }
    return best;
}

// The focus a screen starts with: what it had when it was covered (or the button nearest to it
// when that one is gone), else its first default that can be pressed, else its first button.
Button* startingFocus(FocusScope& scope, const std::vector<UiNavigator::Candidate>& among) {
    NavigatorState& s = nav();
    for (auto it = s.covered.begin(); it != s.covered.end(); ++it)
        if (it->scope.get() == &scope) {
            Button* kept = find(among, it->button.get()) ? it->button.get() : nearestTo(it->rect, among);
            s.covered.erase(it);
            if (kept) return kept;
            break;
        }
    if (Button* b = firstOf(scope.defaults, among)) return b;
    return among.empty() ? nullptr : among.front().button;
}

std::optional<UiNavigator::Direction> stickStep() {
    const Vec2 stick = Input::gamepadStick();
    NavigatorState& s = nav();
    const float reach = std::max(std::abs(stick.x), std::abs(stick.y));
    if (reach < kStickRest) s.stickArmed = true;
    if (!s.stickArmed || reach < kStickStep) return std::nullopt;
    s.stickArmed = false;
    using D = UiNavigator::Direction;
    if (std::abs(stick.x) >= std::abs(stick.y)) return stick.x > 0 ? D::Right : D::Left;
    return stick.y > 0 ? D::Up : D::Down;
}

std::optional<UiNavigator::Direction> pressedDirection() {
    using D = UiNavigator::Direction;
    const auto stick = stickStep(); // keeps the stick's latch current every frame
    if (pressed(Key::Up) || pressed(Key::W) || pressed(GamepadButton::DpadUp)) return D::Up;
    if (pressed(Key::Down) || pressed(Key::S) || pressed(GamepadButton::DpadDown)) return D::Down;
    if (pressed(Key::Left) || pressed(Key::A) || pressed(GamepadButton::DpadLeft)) return D::Left;
    if (pressed(Key::Right) || pressed(Key::D) || pressed(GamepadButton::DpadRight)) return D::Right;
    return stick;
}

// Which hands the player is using: a tap or click hides the focus frame, a key or a gamepad
// shows it (the fight's keys too, so a keyboard player finds the frame on the screen after it).
void followTheHands() {
    if (Input::getMouseButtonDown(0)) {
        UiFocus::showFrame(false);
        return;
    }
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (static_cast<Key>(k) != Key::F11 && Input::getKeyDown(static_cast<Key>(k))) {
            UiFocus::showFrame(true);
            return;
        }
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        if (Input::getGamepadButtonDown(static_cast<GamepadButton>(b))) {
            UiFocus::showFrame(true);
            return;
        }
    const Vec2 stick = Input::gamepadStick();
    if (std::max(std::abs(stick.x), std::abs(stick.y)) >= kStickStep) UiFocus::showFrame(true);
}

// The last screen in draw order with a button that can be pressed, and those buttons.
FocusScope* topWithCandidates(std::vector<UiNavigator::Candidate>& among) {
    if (FocusScope::enabledCount() == 0) return nullptr;
    std::vector<FocusScope*> scopes;
    for (Canvas* canvas : Canvas::activeCanvases())
        collectScopes(canvas->transform(), scopes);
    if (scopes.empty()) return nullptr; // the fight: nothing to lay out or hit-test
    const PointerTakers takers;
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
        among = candidatesOf(**it, takers);
        if (!among.empty()) return *it;
    }
    return nullptr;
}

} // namespace

FocusScope* UiNavigator::onTop() {
    return nav().top.get();
}

bool UiNavigator::cancelledThisFrame() {
    return nav().cancelledOnFrame == Time::frameCount();
}

FocusScope* UiNavigator::topScope() {
    std::vector<Candidate> among;
    return topWithCandidates(among);
}

std::vector<UiNavigator::Candidate> UiNavigator::candidates(const FocusScope& scope) {
    return candidatesOf(scope, PointerTakers());
}

Button* UiNavigator::nearest(const ScreenRect& from, Direction direction,
                             const std::vector<Candidate>& among) {
    const Vec2 dir = direction == Direction::Up     ? Vec2(0, 1)
                     : direction == Direction::Down ? Vec2(0, -1)
                     : direction == Direction::Left ? Vec2(-1, 0)
                                                    : Vec2(1, 0);
    const bool vertical = dir.x == 0;
    const Vec2 c = centre(from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& cand : among) {
        const Vec2 d = centre(cand.rect) - c;
        const float along = glm::dot(d, dir);
        if (along <= 1.f) continue; // not that way (or the button itself)
        // How far apart the two rectangles lie across the direction: 0 where they overlap, so a
        // button straight ahead beats one off to the side.
        const float lo = vertical ? from.x : from.y, hi = lo + (vertical ? from.width : from.height);
        const float clo = vertical ? cand.rect.x : cand.rect.y;
        const float chi = clo + (vertical ? cand.rect.width : cand.rect.height);
        const float gap = std::max({0.f, clo - hi, lo - chi});
        const float across = std::abs(vertical ? d.x : d.y);
        const float score = along + 3.f * gap + 0.1f * across;
        if (score < bestScore) {
            bestScore = score;
            best = cand.button;
        }
    }
    return best;
}

FocusScope* UiNavigator::refresh(std::vector<Candidate>& among) {
    NavigatorState& s = nav();
    FocusScope* top = topWithCandidates(among);
    // Screens that closed forget what they had focused.
    std::erase_if(s.covered,
                  [](const CoveredFocus& e) { return !e.scope || !e.scope->isActiveAndEnabled(); });
    FocusScope* before = s.top.get();
    if (top != before && before && before->isActiveAndEnabled() && UiFocus::focused() && s.focusedRect)
        s.covered.push_back({before, UiFocus::focused(), *s.focusedRect}); // covered by another screen
    // A screen opening over the fight (no screen on top before, not even one gone since with its
    // scene): hold back the fight's keys.
    if (top && !s.screenOnTop) s.heldBack.holdInUse(Time::realtimeSinceStartup());
    s.screenOnTop = top != nullptr;
    s.top = top;
    Button* focused = nullptr;
    if (top && top == before) {
        focused = UiFocus::focused();
        // The focused button went away (hidden, disabled, covered): the nearest one to where it was.
        if (!find(among, focused) && s.focusedRect) focused = nearestTo(*s.focusedRect, among);
    }
    if (top && !find(among, focused)) focused = startingFocus(*top, among);
    UiFocus::set(focused);
    const Candidate* at = find(among, focused);
    s.focusedRect = at ? std::optional<ScreenRect>(at->rect) : std::nullopt;
    return top;
}

void UiNavigator::process() {
    followTheHands();
    nav().heldBack.follow(Time::realtimeSinceStartup());
    std::vector<Candidate> among;
    FocusScope* top = refresh(among);
    const auto direction = pressedDirection(); // also keeps the stick's latch current
    Button* focused = UiFocus::focused();
    if (!top || !focused) return;
    if (direction)
        if (Button* next = nearest(find(among, focused)->rect, *direction, among))
            UiFocus::set(focused = next);
    if (pressed(Key::Escape) || pressed(GamepadButton::B)) {
        if (Button* cancel = firstOf(top->cancels, among)) {
            nav().cancelledOnFrame = Time::frameCount();
            UiEvents::submit(cancel->gameObject());
        }
    } else if (pressed(Key::Space) || pressed(Key::Enter) || pressed(GamepadButton::A)) {
        UiEvents::submit(focused->gameObject());
    }
}

void UiNavigator::reset() {
    nav() = NavigatorState{};
    UiFocus::set(nullptr);
    UiFocus::showFrame(false);
}

namespace {
// Whether this engine's world calls us yet (its phase hooks outlive a reset).
struct HooksInstalled {
    bool yes = false;
};
} // namespace

void UiNavigator::installFrameHook() {
    bool& installed = Engine::current().get<HooksInstalled>().yes;
    if (installed) return;
    installed = true;
    World& w = World::current();
    w.hook(FramePhase::Input).subscribe([] { process(); });
    // Screens open and close during the frame: the focus (and its frame on screen) follows
    // before the frame is drawn.
    w.hook(FramePhase::AfterAnimation).subscribe([] {
        std::vector<Candidate> among;
        refresh(among);
    });
    w.resetting().subscribe([] { reset(); });
}

} // namespace engine
