/*
 * Builds the framework's UI objects in code and offers them by address or through a pool. Small
 * helpers create a child object with its rectangle and add an image, label or button to it; the
 * dialog and panel builders assemble a root from these parts and then give its main component
 * references to the ones it works with. registerUIAssets() hands the builders to the asset loader
 * as prefabs, while the pooled icon goes through createResVFXPrototype() and resVFXPool(). Texts
 * made by label() hold string ids, not finished wording.
 */
#include "framework/ui/UIAssets.h"

#include "framework/core/PoolObject.h"
#include "framework/ui/BigPanel.h"
#include "framework/ui/ButtonAnimation.h"
#include "framework/ui/ButtonComponents.h"
#include "framework/ui/LocaleText.h"
#include "framework/ui/UILoaderBetween.h"
#include "framework/ui/UIPopupMessage.h"
#include "framework/ui/UIRateUs.h"
#include "framework/ui/UIResVFX.h"
#include "framework/ui/UISafeArea.h"
#include "framework/ui/UIShowHideElement.h"
#include "platform/assets/Addressables.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Vornkit {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Palette of the framework's dialogs.
const Color kPanel = Color::rgba8(255, 250, 240);
const Color kHeader = Color::rgba8(255, 137, 46);
const Color kInk = Color::rgba8(52, 44, 70);
const Color kGreen = Color::rgba8(76, 196, 84);
const Color kGrey = Color::rgba8(150, 156, 170);
const Color kToast = Color::rgba8(34, 30, 52, 250);

// Both anchors sit at one point of the parent, so `size` is the object's real size whatever the
// parent's, and `pos` is the offset from that point. With anchor {0.5, 1}, the top centre, a
// negative y moves the object down from the parent's top edge.
GameObject& node(const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& go = GameObject::create(name, &parent.transform());
    auto& r = go.addComponent<engine::RectTransform>();
    r.setAnchors(anchor, anchor);
    r.setAnchoredPosition(pos);
    r.setSizeDelta(size);
    return go;
}

GameObject& stretched(const char* name, GameObject& parent) {
    GameObject& go = GameObject::create(name, &parent.transform());
    go.addComponent<engine::RectTransform>().stretchToParent();
    return go;
}

engine::Image& box(GameObject& go, Color c, float corner) {
    auto& img = go.addComponent<engine::Image>();
    img.color = c;
    img.cornerRadius = corner;
    return img;
}

engine::Image& picture(GameObject& go, const char* address) {
    auto& img = go.addComponent<engine::Image>();
    img.preserveAspect = true;
    engine::Addressables::loadSpriteInto(img, address);
    return img;
}

// A text label holding a string id that the localisation layer translates.
engine::Text& label(GameObject& go, const char* sid, float size, Color c, bool bold, bool newlines = false) {
    auto& t = go.addComponent<engine::Text>();
    t.text = sid;
    t.fontSize = size;
    t.color = c;
    t.style = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    t.shrinkToFit(size * 0.5f); // a longer translation shrinks instead of leaving its box
    go.addComponent<LocaleText>().IsCheckForNewline = newlines;
    return t;
}

// A corner radius of half the height rounds the ends fully: the 130 high Yes button gets 65. The
// label is a stretched child, so it follows the button's size.
engine::Button& button(GameObject& parent, const char* name, Vec2 pos, Vec2 size, Color c, const char* sid) {
    GameObject& go = node(name, parent, {0.5f, 0.5f}, pos, size);
    box(go, c, size.y * 0.5f);
    auto& b = go.addComponent<engine::Button>();
    go.addComponent<ButtonAnimation>();
    go.addComponent<ButtonClickSound>();
    GameObject& text = stretched("Label", go);
    label(text, sid, 54.f, Color{1, 1, 1, 1}, true).outline = true;
    text.getComponent<engine::Text>()->outlineColor = Color::rgba8(0, 0, 0, 90);
    return b;
}

// Background and Body are siblings: the root's CanvasGroup covers both, but ScalableRect names
// only Body, so scaling that rectangle leaves the full-screen dim layer at its size.
void buildRateUs(GameObject& root) {
    root.addComponent<engine::RectTransform>().stretchToParent();
    auto& group = root.addComponent<engine::CanvasGroup>();
    GameObject& dim = stretched("Background", root);
    auto& background = box(dim, Color{0, 0, 0, 1}, 0.f);

    GameObject& body = node("Body", root, {0.5f, 0.5f}, {0.f, 40.f}, {880.f, 860.f});
    box(body, kPanel, 56.f);
    // With a centred pivot, -90 is half the header's height of 180, which puts its top edge on the
    // body's; change the two together.
    GameObject& header = node("Header", body, {0.5f, 1.f}, {0.f, -90.f}, {880.f, 180.f});
    box(header, kHeader, 56.f);
    GameObject& title = stretched("Title", header);
    label(title, "SID_RATE_US_TITLE", 66.f, Color{1, 1, 1, 1}, true).outline = true;

    GameObject& message = node("Message", body, {0.5f, 0.5f}, {0.f, 150.f}, {760.f, 180.f});
    label(message, "SID_RATE_US_TEXT", 46.f, kInk, false, true);

    // The centres fall at -300, -150, 0, 150 and 300, so the row is symmetric about the body's
    // middle, and stars 132 wide leave gaps of 18. They are pictures without a Button; the answer
    // comes from the buttons below.
    for (int i = 0; i < 5; ++i) {
        GameObject& s = node("Star", body, {0.5f, 0.5f}, {float(i - 2) * 150.f, -20.f}, {132.f, 132.f});
        picture(s, "ui/star.png");
    }
    auto& yes = button(body, "Yes", {0.f, -210.f}, {560.f, 130.f}, kGreen, "SID_RATE_US_YES");
    auto& no = button(body, "No", {0.f, -350.f}, {400.f, 100.f}, kGrey, "SID_RATE_US_NO");
    // button() sets 54 for its labels, so the size for this smaller button has to be lowered after
    // the call. The shrink limit of 27 given there is not touched here.
    no.gameObject().getComponentInChildren<engine::Text>()->fontSize = 44.f;

    GameObject& close = node("Close", body, {1.f, 1.f}, {-20.f, -20.f}, {110.f, 110.f});
    picture(close, "ui/close.png");
    auto& closeButton = close.addComponent<engine::Button>();
    close.addComponent<ButtonAnimation>();
    close.addComponent<ButtonClickSound>();

    auto& dialog = root.addComponent<UIRateUs>();
    dialog.InnerCGroup = &group;
    dialog.ScalableRect = body.getComponent<engine::RectTransform>();
    dialog.Background = &background;
    dialog.CloseButton = &closeButton;
    dialog.YesButton = &yes;
    dialog.NoButton = &no;
}

void buildPopupMessage(GameObject& root) {
    auto& r = root.addComponent<engine::RectTransform>();
    r.setAnchors({0.5f, 1.f}, {0.5f, 1.f});
    r.setSizeDelta({900.f, 150.f});
    // The same point as HiddenPosition below, 160 above the parent's top edge. Keep the two equal,
    // or the message starts somewhere other than where it hides.
    r.setAnchoredPosition({0.f, 160.f});
    box(root, kToast, 40.f).raycastTarget = false;
    GameObject& icon = node("Icon", root, {0.f, 0.5f}, {85.f, 0.f}, {96.f, 96.f});
    picture(icon, UIAssetAddress::SoftIcon).raycastTarget = false;
    GameObject& text = node("Description", root, {0.5f, 0.5f}, {50.f, 0.f}, {700.f, 130.f});
    // Built without label(), so there is no LocaleText and no string id; the component goes to
    // UIPopupMessage as its Description. The shrink limit of 23 is again half the font size.
    auto& t = text.addComponent<engine::Text>();
    t.fontSize = 46.f;
    t.shrinkToFit(23.f);
    t.color = Color{1, 1, 1, 1};
    auto& she = root.addComponent<UIShowHideElement>();
    she.bMove = true;
    she.HiddenPosition = {0.f, 160.f};
    // From y 160 to -170 the message travels 330 units down while growing from 0.8 to full size.
    // OutBack runs slightly past the target before settling.
    she.ShownPosition = {0.f, -170.f};
    she.bScale = true;
    she.HiddenScale = engine::Vec3(0.8f, 0.8f, 1.f);
    she.ShownScale = engine::Vec3(1.f);
    she.Ease = engine::Ease::OutBack;
    auto& message = root.addComponent<UIPopupMessage>();
    message.Description = &t;
    message.SHE = &she;
}

void buildBigPanel(GameObject& root) {
    root.addComponent<engine::RectTransform>().stretchToParent();
    auto& group = root.addComponent<engine::CanvasGroup>();
    // A new panel is invisible and lets touches through. Opening it takes both values: raising
    // alpha alone would show a panel that passes touches to whatever lies behind it.
    group.alpha = 0.f;
    group.blocksRaycasts = false;
    box(root, Color::rgba8(28, 26, 44, 245), 0.f);
    GameObject& header = node("Header", root, {0.5f, 1.f}, {0.f, -150.f}, {1080.f, 300.f});
    box(header, kHeader, 0.f);
    GameObject& title = node("Title", header, {0.5f, 0.5f}, {0.f, -20.f}, {800.f, 160.f});
    label(title, "SID_SETTINGS", 80.f, Color{1, 1, 1, 1}, true).outline = true;
    GameObject& content = node("Content", root, {0.5f, 0.5f}, {0.f, -100.f}, {960.f, 1300.f});
    box(content, Color::rgba8(255, 255, 255, 20), 48.f);
    GameObject& close = node("Close", header, {1.f, 0.5f}, {-90.f, -20.f}, {120.f, 120.f});
    picture(close, "ui/close.png");
    auto& closeButton = close.addComponent<engine::Button>();
    close.addComponent<ButtonAnimation>();
    close.addComponent<ButtonClickSound>();
    auto& panel = root.addComponent<BigPanel>();
    panel.CGroup = &group;
    panel.CloseButton = &closeButton;
}

void buildLoaderBetween(GameObject& root) {
    root.addComponent<engine::RectTransform>().stretchToParent();
    GameObject& bg = stretched("Backdrop", root);
    // Not made with picture(), which would keep the sprite's proportions and could leave strips of
    // the screen uncovered.
    auto& backdrop = bg.addComponent<engine::Image>();
    engine::Addressables::loadSpriteInto(backdrop, "ui/cover.png");
    GameObject& normal = stretched("Normal", root);
    GameObject& coin = node("Coin", normal, {0.5f, 0.5f}, {0.f, 120.f}, {220.f, 220.f});
    picture(coin, UIAssetAddress::SoftIcon);
    GameObject& loading = node("Loading", normal, {0.5f, 0.5f}, {0.f, -60.f}, {800.f, 120.f});
    label(loading, "SID_LOADING", 72.f, Color{1, 1, 1, 1}, true);
    GameObject& hint = stretched("Hint", root);
    GameObject& hintText = node("HintText", hint, {0.5f, 0.5f}, {0.f, -300.f}, {900.f, 220.f});
    label(hintText, "SID_HINT", 48.f, Color{1, 1, 1, 0.9f}, false);
    GameObject& wait = node("WaitForPlayers", root, {0.5f, 0.f}, {0.f, 260.f}, {900.f, 100.f});
    label(wait, "SID_WAIT_FOR_PLAYERS", 44.f, Color{1, 1, 1, 0.8f}, false);
    // Starts hidden; the loader gets a reference to it below.
    wait.setActive(false);
    auto& loader = root.addComponent<UILoaderBetween>();
    loader.LoaderBcgrImages.push_back(&backdrop);
    loader.NormalObject = &normal;
    loader.HintObject = &hint;
    loader.UIWaitForPlayersText = &wait;
}

// Both kinds of icon share this look, and `async` only selects the component. The casts give the
// two branches the common type the conditional needs, so the sound is set in one place.
void buildResVFX(GameObject& root, bool async) {
    auto& r = root.addComponent<engine::RectTransform>();
    r.setSizeDelta({110.f, 110.f});
    picture(root, UIAssetAddress::SoftIcon).raycastTarget = false;
    UIResVFXBase& vfx = async ? static_cast<UIResVFXBase&>(root.addComponent<UIResVFXAsync>())
                              : static_cast<UIResVFXBase&>(root.addComponent<UIResVFX>());
    vfx.AudioSound = "CoinLand"; // the clip "S_CoinLand" of the scene's sounds
}

} // namespace

// Each address serves as both the registration key and the prefab's name. The pooled icon is not
// registered here, because its template is handed to the pool directly.
void registerUIAssets() {
    engine::Addressables::registerTemplate(UIAssetAddress::RateUs,
                                           engine::Prefab(UIAssetAddress::RateUs, buildRateUs));
    engine::Addressables::registerTemplate(UIAssetAddress::PopupMessage,
                                           engine::Prefab(UIAssetAddress::PopupMessage, buildPopupMessage));
    engine::Addressables::registerTemplate(UIAssetAddress::BigPanel,
                                           engine::Prefab(UIAssetAddress::BigPanel, buildBigPanel));
    engine::Addressables::registerTemplate(UIAssetAddress::LoaderBetween,
                                           engine::Prefab(UIAssetAddress::LoaderBetween, buildLoaderBetween));
    engine::Addressables::registerTemplate(
        UIAssetAddress::ResVFXAsync,
        engine::Prefab(UIAssetAddress::ResVFXAsync, [](GameObject& root) { buildResVFX(root, true); }));
}

engine::GameObject& createMainCanvas(const char* name) {
    GameObject& canvas = GameObject::create(name);
    canvas.setTag("MainCanvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<engine::Canvas>().sortingOrder = 50;
    // UISafeArea sits on this container and not on the canvas, so objects placed directly on the
    // canvas are not under it.
    GameObject& popups = stretched("PopupsContainer", canvas);
    popups.setTag("PopupsContainer");
    popups.addComponent<UISafeArea>();
    return canvas;
}

engine::GameObject& createResVFXPrototype() {
    GameObject& proto = GameObject::create("UIResVFX");
    proto.addComponent<PoolObject>();
    buildResVFX(proto, false);
    // Switched off once built, so the template itself does not appear in the scene.
    proto.setActive(false);
    return proto;
}

// Each call creates another template object, so call it once for each pool.
Pool resVFXPool(int size) {
    return Pool{"UIResVFX", {&createResVFXPrototype()}, size, ResizePolicy::GROW};
}

} // namespace Vornkit
