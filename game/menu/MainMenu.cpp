#include "game/menu/MainMenu.h"

#include "platform/assets/Addressables.h"
#include "platform/assets/UiLayout.h"

#include "framework/ui/Locale.h"
#include "framework/ui/LocalisedLabel.h"
#include "framework/ui/UISafeArea.h"
#include "game/flow/LevelManager.h"
#include "game/menu/EnergyUI.h"
#include "game/menu/FBInitialize.h"
#include "game/menu/MenuCover.h"
#include "game/menu/MenuKeys.h"
#include "game/menu/MenuTexts.h"
#include "game/menu/MenuUI.h"
#include "game/menu/QuitDialog.h"
#include "game/menu/Selector.h"
#include "game/menu/SkinDressing.h"
#include "game/skills/SkillLook.h"
#include "platform/animation/LegacyAnimation.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace {

using engine::Color;
using engine::Vec2;
namespace t = menu_text;

const Color kGold{1, 0.85f, 0.2f, 1};
const Color kGreen{0.2f, 0.75f, 0.3f, 1};
const Color kBlue{0.2f, 0.55f, 0.95f, 1};
const Color kRed{0.9f, 0.25f, 0.25f, 1};
const Color kGrey{0.3f, 0.3f, 0.36f, 0.92f};
const Color kPanel{0.1f, 0.1f, 0.16f, 0.78f};
// The debug level selector's columns in portrait and in landscape.
constexpr int kSelectorColumns = 6;
constexpr int kSelectorColumnsWide = 9;

using engine::rect;

// A text on object `go` that shrinks to fit a longer translation.
engine::Text& textOn(engine::GameObject& go, const std::string& text, float fontSize, Color color) {
    auto& l = go.addComponent<engine::Text>();
    l.text = text;
    l.fontSize = fontSize;
    l.style = engine::FontStyle::Bold;
    l.outline = true;
    l.color = color;
    l.shrinkToFit(fontSize * 0.5f); // a longer translation shrinks instead of leaving its box
    return l;
}

engine::Text& label(engine::Transform& parent, const std::string& name, const std::string& text, Vec2 anchor,
                    Vec2 pos, Vec2 size, float fontSize, Color color = {1, 1, 1, 1}) {
    return textOn(rect(parent, name, anchor, pos, size), text, fontSize, color);
}

// A label placed, sized and worded as the menu's layout says (words without a text id in the
// layout are the builder's to set).
engine::Text& label(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                    Color color = {1, 1, 1, 1}) {
    engine::Text& l = textOn(layout.create(parent, key), std::string(), layout.fontSize(key), color);
    t::bind(l, layout.textId(key));
    return l;
}

// An image placed as the menu's layout says, showing the layout's picture when it names one.
engine::Image& box(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                   Color color, float radius = 0) {
    auto& img = layout.create(parent, key).addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = radius;
    img.raycastTarget = false;
    if (!layout.image(key).empty()) engine::Addressables::loadSpriteInto(img, layout.image(key));
    return img;
}

// A caption's box inside a button or badge of `size`: clear of its rounded sides.
Vec2 captionBox(Vec2 size) {
    // The margin is 15% of the width up to 24 units: a 100-wide badge leaves 85 for text, a
    // 420-wide button leaves 396.
    return {size.x - std::min(24.f, size.x * 0.15f), size.y};
}

engine::Button& button(engine::Transform& parent, const std::string& name, const std::string& text,
                       Vec2 anchor, Vec2 pos, Vec2 size, Color color) {
    engine::GameObject& go = rect(parent, name, anchor, pos, size);
    auto& img = go.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = size.y * 0.3f;
    // An empty caption means no label at all; the upgrade buttons, the punch boost and the
    // selector entries rely on this to lay out their own texts.
    if (!text.empty())
        label(go.transform(), "Label", text, {0.5f, 0.5f}, {0, 0}, captionBox(size), size.y * 0.4f);
    auto& b = go.addComponent<engine::Button>();
    b.targetGraphic = &img;
    return b;
}

// A button placed as the menu's layout says, with its caption (when given) across it, clear of
// its rounded sides, in the layout's font size (else four tenths of its height).
engine::Button& button(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                       const std::string& text, Color color) {
    engine::GameObject& go = layout.create(parent, key);
    const Vec2 size = go.getComponent<engine::RectTransform>()->sizeDelta();
    auto& img = go.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = std::min(size.x, size.y) * 0.3f;
    if (!text.empty()) {
        const float fontSize = layout.fontSize(key) > 0 ? layout.fontSize(key) : size.y * 0.4f;
        engine::GameObject& caption = engine::GameObject::create("Label", &go.transform());
        auto& r = caption.addComponent<engine::RectTransform>();
        r.stretchToParent();
        r.setSizeDelta({-std::min(24.f, size.x * 0.15f), 0.f});
        textOn(caption, text, fontSize, {1, 1, 1, 1});
    }
    auto& b = go.addComponent<engine::Button>();
    b.targetGraphic = &img;
    return b;
}

// A button placed as the menu's layout says, captioned with the layout's text id.
engine::Button& button(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                       Color color) {
    engine::Button& b = button(parent, layout, key, std::string(" "), color);
    if (auto* caption = b.transform().find("Label"))
        t::bind(*caption->gameObject().getComponent<engine::Text>(), layout.textId(key));
    return b;
}

// The "watch an advertisement" badge in a button's corner, with a price label.
// Shows its overlay while the skin on show in the menu is still locked.
class SkinPadlock : public engine::Cloneable<SkinPadlock> {
  public:
    engine::Ref<engine::GameObject> overlay;
    void update() override {
        // Without a menu the skin counts as unlocked, so the overlay is hidden rather than left
        // over the figure.
        const MenuUI* menu = MenuUI::Main.get();
        const bool locked = menu && !MenuUI::skinUnlocked(menu->skinId);
        // Checked each frame, but the object is switched only when its state differs.
        if (engine::GameObject* o = overlay.get(); o && o->activeSelf() != locked) o->setActive(locked);
    }
};

engine::GameObject& coinOn(engine::GameObject& go, float size);

// The "watch an advertisement" badge: "AD" on a pink tab, where the layout element `key` puts it
// (over a corner of its button, or beside the price it saves), clear of the button's words.
engine::GameObject& adBadge(engine::Transform& parent, const engine::UiLayout& layout,
                            const std::string& key) {
    engine::Image& badge = box(parent, layout, key, {0.95f, 0.3f, 0.55f, 1}, 20);
    label(badge.transform(), layout, key + "/AD");
    return badge.gameObject();
}

// A coin drawn on `go`: a gold disc with a dollar sign.
engine::GameObject& coinOn(engine::GameObject& go, float size) {
    auto& c = go.addComponent<engine::Image>();
    c.color = kGold;
    c.cornerRadius = size / 2;
    c.raycastTarget = false;
    label(go.transform(), "C", "$", {0.5f, 0.5f}, {0, 0}, {size, size}, size * 0.7f, {0.6f, 0.4f, 0.05f, 1});
    return go;
}

// An image over the whole of its parent.
engine::Image& stretched(engine::Transform& parent, const std::string& name, Color color, float radius) {
    engine::GameObject& go = engine::GameObject::create(name, &parent);
    go.addComponent<engine::RectTransform>().stretchToParent();
    auto& img = go.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = radius;
    img.raycastTarget = false;
    return img;
}

engine::LegacyAnimation& jumpAnimation(engine::GameObject& go) {
    auto& anim = go.addComponent<engine::LegacyAnimation>();
    // This only registers the clip. Play and unlock also set playAutomatically; the upgrade
    // buttons leave starting it to whoever holds the returned reference.
    anim.clips = {"jumpButton"};
    return anim;
}

// One upgrade button: title, level, and under them the price with a coin, which the
// advertisement badge stands beside when the money is short. Where each sits is the layout's
// "Upgrade/..." elements.
engine::Button& upgradeButton(engine::Transform& parent, const engine::UiLayout& layout,
                              const std::string& name, const t::Sid& title, Color color,
                              engine::Ref<engine::Text>& levelText, engine::Ref<engine::Text>& priceText,
                              engine::Ref<engine::GameObject>& adsBut, engine::Ref<engine::Text>& adsText,
                              engine::Ref<engine::LegacyAnimation>& anim,
                              engine::Ref<engine::GameObject>& holder) {
    engine::Button& b = button(parent, layout, name, std::string(), color);
    engine::Transform& tr = b.transform();
    t::bind(label(tr, layout, "Upgrade/Title"), title);
    levelText = &label(tr, layout, "Upgrade/Level", {0.85f, 1, 0.85f, 1});
    levelText->setText("0" + t::tr(t::kLvl));
    coinOn(layout.create(tr, "Upgrade/Coin"), 50);
    priceText = &label(tr, layout, "Upgrade/Price", kGold);
    priceText->setText("10");
    adsText = priceText; // the badge offers the price beside it
    adsBut = &adBadge(tr, layout, "Upgrade/AdsBadge");
    anim = &jumpAnimation(b.gameObject());
    holder = &b.gameObject();
    return b;
}

engine::Button& toggle(engine::Transform& parent, const engine::UiLayout& layout, const std::string& name,
                       engine::Ref<engine::GameObject>& cross) {
    engine::Button& b = button(parent, layout, name, kGrey);
    engine::GameObject& x = engine::GameObject::create("Cross", &b.transform());
    x.addComponent<engine::RectTransform>().stretchToParent();
    cross = &textOn(x, "X", 110, kRed).gameObject();
    return b;
}

// A skin's skill picture: the skill's icon.
engine::GameObject& skillPicture(engine::Transform& parent, const engine::UiLayout& layout, int skin) {
    engine::Image& icon = box(parent, layout, "SkillPanel/Skill", {1, 1, 1, 1}, 0);
    icon.gameObject().setName("Skill" + std::to_string(skin));
    icon.preserveAspect = true;
    engine::Addressables::loadSpriteInto(icon, skillIconAddress(skin));
    return icon.gameObject();
}

void onClick(engine::Button& b, void (MenuUI::*action)(), MenuUI& menu) {
    // The handler keeps a checked reference instead of the plain one, so a click after the menu
    // has gone does nothing.
    b.onClick.subscribe([ref = engine::Ref<MenuUI>(menu), action] {
        if (MenuUI* m = ref.get()) (m->*action)();
    });
}

std::string skillHint(const MainMenuOptions& options, int skin) {
    // Hints given in the options win, then the skill table, then a generic text. With two hints
    // given and five looks, skin 1 uses its given text, skin 3 the table and skin 5 the generic
    // line.
    if (skin < static_cast<int>(options.skillHints.size()))
        return options.skillHints[static_cast<std::size_t>(skin)];
    const auto& looks = skillLooks();
    if (skin >= static_cast<int>(looks.size())) return menu_text::tr(menu_text::kSuperSkill);
    const SkillLook& look = looks[static_cast<std::size_t>(skin)];
    return menu_text::tr({look.hintSid.c_str(), look.hintFallback.c_str()});
}

// The string id of skin `skin`'s skill hint; empty where the hint was given as text.
t::Sid skillHintSid(const MainMenuOptions& options, int skin) {
    const auto& looks = skillLooks();
    // The sources are tried in the same order as in skillHint, so for each skin the id and the
    // text come from the same place. Change both functions together.
    if (skin < static_cast<int>(options.skillHints.size())) return {"", ""};
    if (skin >= static_cast<int>(looks.size())) return t::kSuperSkill;
    const SkillLook& look = looks[static_cast<std::size_t>(skin)];
    return {look.hintSid.c_str(), look.hintFallback.c_str()};
}

// The question Escape asks on the menu, over everything else of it, inside the safe area.
QuitDialog& buildQuitDialog(engine::GameObject& menuRoot, engine::Transform& canvas,
                            engine::FocusScope& menuScreen, const engine::UiLayout& layout) {
    engine::GameObject& window = engine::GameObject::create("QuitDialog", &canvas);
    window.addComponent<engine::RectTransform>().stretchToParent();
    window.addComponent<engine::Image>().color = {0, 0, 0, 0.75f};
    engine::Transform& safe = Vornkit::UISafeArea::panel(window.transform());
    label(safe, layout, "QuitDialog/Title");
    engine::Button& quit = button(safe, layout, "QuitDialog/Quit", kRed);
    engine::Button& stay = button(safe, layout, "QuitDialog/Stay", kGreen);
    auto& dialog = menuRoot.addComponent<QuitDialog>();
    dialog.window = &window;
    dialog.menuScreen = &menuScreen;
    quit.onClick.subscribe([ref = engine::Ref<QuitDialog>(dialog)] {
        if (QuitDialog* d = ref.get()) d->Quit();
    });
    stay.onClick.subscribe([ref = engine::Ref<QuitDialog>(dialog)] {
        if (QuitDialog* d = ref.get()) d->Stay();
    });
    auto& focus = window.addComponent<engine::FocusScope>();
    focus.defaults = {&stay};
    focus.cancels = {&stay};
    window.setActive(false);
    return dialog;
}

} // namespace

MainMenuScreens buildMainMenu(MenuUI& menu, LevelManager& manager, engine::Transform& canvas,
                              const MainMenuOptions& options) {
    MainMenuScreens out;
    const engine::UiLayout layout = engine::UiLayout::load("menu").value_or(engine::UiLayout{});
    const engine::UiLayout& L = layout;
    // The menu's controls sit inside the safe area, clear of a notch and rounded corners.
    engine::GameObject& root = engine::GameObject::create("MainMenu", &canvas);
    root.addComponent<engine::RectTransform>().stretchToParent();
    root.addComponent<Vornkit::UISafeArea>();
    engine::Transform& r = root.transform();
    out.root = &root;
    root.addComponent<MenuKeys>().menu = &menu;
    root.addComponent<FBInitialize>();
    auto& cover = root.addComponent<MenuCover>();
    for (engine::GameObject* control : options.fightControls)
        cover.covered.push_back(control);
    manager.startUI = &root;

    if (!menu.TextMoney) {
        coinOn(L.create(r, "MoneyCoin"), 70);
        menu.TextMoney = &textOn(L.create(r, "Money"), "0", L.fontSize("Money"), kGold);
    }

    // The settings, top left: the switches, the language and the privacy link.
    out.sound = &toggle(r, L, "Sound", menu.soundCross);
    out.vibration = &toggle(r, L, "Vibration", menu.vibroCross);
    onClick(*out.sound, &MenuUI::ToggleSound, menu);
    onClick(*out.vibration, &MenuUI::ToggleVibro, menu);
    // The language setting, under the two switches: it shows the language in use, named in
    // itself; a tap changes to the other.
    out.language = &button(r, L, "Language", std::string(" "), kGrey);
    Vornkit::LocalisedLabel::bind(
        *out.language->transform().find("Label")->gameObject().getComponent<engine::Text>(), [] {
            const Vornkit::Locale* loc = Vornkit::Locale::Get();
            return loc && loc->CurrentLanguage() == Vornkit::Constants::Lang::ru ? std::string("Русский")
                                                                                 : std::string("English");
        });
    out.language->onClick.subscribe([] {
        if (Vornkit::Locale* loc = Vornkit::Locale::Get())
            loc->ChangeLanguage(loc->CurrentLanguage() == Vornkit::Constants::Lang::ru
                                    ? Vornkit::Constants::Lang::en
                                    : Vornkit::Constants::Lang::ru);
    });
    // The privacy link under them, clear of the start button's jump.
    out.privacy = &button(r, L, "Privacy", {0.2f, 0.2f, 0.25f, 0.6f});
    onClick(*out.privacy, &MenuUI::OnPrivacyClick, menu);

    // Boss banner.
    engine::Image& boss = box(r, L, "BossLevel", kRed, 30);
    label(boss.transform(), L, "BossLevel/Text");
    menu.bossLevel = &boss.gameObject();
    boss.gameObject().setActive(false);

    // Skin preview with arrows and the lock.
    // The card is a small evening scene; the figure's picture has a clear background and stands
    // in it. The card is tall enough to cover the player standing behind it in the arena.
    engine::Image& frame = box(r, L, "SkinFrame", {1, 1, 1, 1}, 0);
    if (options.preview) createSkinPreview(*frame.gameObject().getComponent<engine::RectTransform>(), frame);
    out.left = &button(r, L, "Left", std::string("<"), kBlue);
    out.right = &button(r, L, "Right", std::string(">"), kBlue);
    onClick(*out.left, &MenuUI::Left, menu);
    onClick(*out.right, &MenuUI::Right, menu);
    menu.leftBut = &out.left->gameObject();
    menu.rightBut = &out.right->gameObject();
    engine::Image& lock = stretched(frame.transform(), "Locked", {0.05f, 0.05f, 0.1f, 0.6f}, 40);
    label(lock.transform(), L, "SkinFrame/Locked/Text");
    menu.lockedButton = &lock.gameObject();
    // A locked skin's figure is dimmed behind a padlock.
    engine::Image& shade = stretched(frame.transform(), "SkinPadlock", {0.05f, 0.05f, 0.1f, 0.45f}, 40);
    engine::Image& padlock = box(shade.transform(), L, "SkinFrame/Padlock", {1, 1, 1, 1}, 0);
    padlock.preserveAspect = true;
    frame.gameObject().addComponent<SkinPadlock>().overlay = &shade.gameObject();
    lock.gameObject().setActive(false); // the menu only ever hides it

    // Skill panel under the preview.
    engine::Image& skill = box(r, L, "SkillPanel", kPanel, 30);
    engine::Transform& s = skill.transform();
    int skins = options.skinCount > 0 ? options.skinCount : NewSkinChanger::SkinCount();
    for (int i = 0; i < skins; ++i) {
        menu.skillsObj.push_back(&skillPicture(s, L, i));
        menu.skillTexts.push_back(skillHint(options, i));
        menu.skillTextSids.push_back(skillHintSid(options, i));
    }
    // The hint leaves room for the skill offer on its right, also while the offer jumps.
    menu.hintText = &label(s, L, "SkillPanel/Hint");
    out.unlockSkill = &button(s, L, "SkillPanel/UnlockSkill", kGreen);
    adBadge(out.unlockSkill->transform(), L, "UnlockSkill/AdsBadge");
    onClick(*out.unlockSkill, &MenuUI::SkillReward, menu);
    auto& skillPulse = out.unlockSkill->gameObject().addComponent<engine::LegacyAnimation>();
    skillPulse.clips = {"jumpButton"};
    menu.superPowerAnim = &skillPulse;
    menu.unlockSkillObj = &out.unlockSkill->gameObject();
    out.unlockSkill->gameObject().setActive(false);
    menu.closeAddBut = &box(s, L, "SkillPanel/SkillFrame", {1, 1, 1, 0.25f}, 70).gameObject();
    menu.skillObj = &skill.gameObject();

    // Upgrades, the punch boost and the start button (shown for an unlocked skin).
    upgradeButton(r, L, "PowerUp", t::kPower, {0.85f, 0.35f, 0.2f, 1}, menu.powerLevelText,
                  menu.textMoneyPower, menu.powerAdsBut, menu.powerAdsText, menu.powerAnim, menu.powerUpObj);
    upgradeButton(r, L, "DefenceUp", t::kDefence, {0.25f, 0.45f, 0.85f, 1}, menu.defLvlText,
                  menu.textMoneyDefence, menu.defAdsBut, menu.defAdsText, menu.defAnim, menu.defenceUpObj);
    out.powerUpgrade = menu.powerUpObj->getComponent<engine::Button>();
    out.defenceUpgrade = menu.defenceUpObj->getComponent<engine::Button>();
    onClick(*out.powerUpgrade, &MenuUI::Upgrade, menu);
    onClick(*out.defenceUpgrade, &MenuUI::UpgradeDefence, menu);

    out.punchBoost = &button(r, L, "PunchBoost", std::string(), {0.55f, 0.25f, 0.8f, 1});
    label(out.punchBoost->transform(), L, "PunchBoost/Title");
    menu.punchCount = &label(out.punchBoost->transform(), L, "PunchBoost/Count", kGold);
    menu.punchAddBut = &adBadge(out.punchBoost->transform(), L, "PunchBoost/AdsBadge");
    menu.powerBut = out.punchBoost;
    menu.punchButton = &out.punchBoost->gameObject();
    onClick(*out.punchBoost, &MenuUI::PunchReward, menu);

    out.play = &button(r, L, "Play", kGreen);
    jumpAnimation(out.play->gameObject()).playAutomatically = "jumpButton";
    onClick(*out.play, &MenuUI::Play, menu);
    menu.startButtonObj = &out.play->gameObject();
    if (options.openVersus) {
        out.versus = &button(r, L, "Versus", kBlue);
        out.versus->onClick.subscribe(options.openVersus);
    }

    // Unlock set (shown for a locked skin and for the progress display).
    engine::Image& bar = box(r, L, "ProgressBar", {0.15f, 0.15f, 0.2f, 0.9f}, 30);
    engine::Image& fill = box(bar.transform(), L, "ProgressBar/Fill", kGold, 24);
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillOrigin = engine::fill_origin::Left;
    label(bar.transform(), L, "ProgressBar/Locked");
    menu.progressBar = &bar.gameObject();
    menu.progressFill = &fill;
    out.unlock = &button(r, L, "Unlock", kGreen);
    adBadge(out.unlock->transform(), L, "Unlock/AdsBadge");
    jumpAnimation(out.unlock->gameObject()).playAutomatically = "jumpButton";
    onClick(*out.unlock, &MenuUI::UnlockButtonUI, menu);
    menu.unlockBut = out.unlock;
    menu.upgradeButtonObj = &out.unlock->gameObject();
    out.skip = &button(r, L, "Skip", kGrey);
    onClick(*out.skip, &MenuUI::SkipSkin, menu);
    menu.skipBut = &out.skip->gameObject();
    for (auto* go : {&menu.progressBar, &menu.upgradeButtonObj, &menu.skipBut})
        if (engine::GameObject* g = go->get()) g->setActive(false);
    // Keyboard and gamepad: the focus starts on the main action the menu shows (play, or the
    // unlock of a locked skin); Escape skips the progress display after a win.
    auto& focus = root.addComponent<engine::FocusScope>();
    focus.defaults = {out.play, out.unlock, out.skip};
    focus.cancels = {out.skip};
    if (options.quitDialog) out.quit = &buildQuitDialog(root, canvas, focus, L);

    // What stays on the canvas while the menu hides (the tap-to-start hint, the punch-energy bar, the
    // level selector), inside the safe area too.
    engine::Transform& safeCanvas = Vornkit::UISafeArea::panel(canvas);
    safeCanvas.gameObject().setName("MenuOverlay");

    // Over the level: the tap-to-start hint and the punch tutorial.
    engine::Text& tap = label(safeCanvas, L, "TapToStart");
    // A steady pulse in place (the jump animation would tilt and bounce it about).
    auto& pulse = tap.gameObject().addComponent<engine::LegacyAnimation>();
    pulse.clips = {"pulse"};
    pulse.playAutomatically = "pulse";
    menu.tutorUI = &tap.gameObject();
    tap.gameObject().setActive(false);
    // On the first level, how to play, above the tap-to-start hint.
    engine::Image& howTo = box(safeCanvas, L, "HowToPlay", kPanel, 30);
    label(howTo.transform(), L, "HowToPlay/Text");
    menu.howToPlay = &howTo.gameObject();
    howTo.gameObject().setActive(false);
    engine::GameObject& tutor = engine::GameObject::create("PunchTutor", &canvas);
    tutor.addComponent<engine::RectTransform>().stretchToParent();
    tutor.addComponent<engine::Image>().color = {0, 0, 0, 0.55f};
    label(Vornkit::UISafeArea::panel(tutor.transform()), L, "PunchTutor/Text");
    menu.tutPunch = &tutor;
    tutor.setActive(false);

    // Punch-energy bar of the fight, in the header under the level's progress, labelled.
    engine::Image& energyBack = box(safeCanvas, L, "EnergyBar", {0.1f, 0.1f, 0.15f, 0.8f}, 18);
    label(energyBack.transform(), L, "EnergyBar/Caption");
    engine::Image& energyFill = box(energyBack.transform(), L, "EnergyBar/Fill", {0.3f, 0.85f, 1, 1}, 18);
    energyFill.type = engine::ImageType::Filled;
    energyFill.fillMethod = engine::FillMethod::Horizontal;
    engine::GameObject& bolt = rect(energyBack.transform(), "Lightning", {0, 0.5f}, {0, 0}, {50, 60});
    label(bolt.transform(), "Bolt", "!", {0.5f, 0.5f}, {0, 0}, {50, 60}, 54, kGold);
    auto& energy = energyBack.gameObject().addComponent<EnergyUI>();
    energy.energyBar = &energyFill;
    energy.lightning = bolt.getComponent<engine::RectTransform>();
    energy.travel = 400.f;
    out.energy = &energy;
    cover.covered.push_back(&energyBack.gameObject());

    // Debug level selector: a grid of entries between the header and the fight controls, clear
    // of the rage gauge, so that every level's entry is on screen and can be pressed.
    // Six columns in portrait, nine in landscape; each entry keeps both places.
    engine::Image& list = box(safeCanvas, L, "LevelSelector", kPanel, 20);
    auto& selector = list.gameObject().addComponent<Selector>();
    selector.enabled = options.levelSelector;
    selector.content = &list.transform();
    const engine::RectPlacement entryPlace =
        L.find("LevelSelector/Entry") ? L.find("LevelSelector/Entry")->portrait : engine::RectPlacement{};
    selector.sel = [count = 0, entryPlace](engine::Transform& content) mutable -> ButtonSel& {
        const int i = count++;
        auto cell = [&](int columns) {
            engine::RectPlacement p = entryPlace;
            const float step = p.size.x + 14.f, rowStep = p.size.y + 10.f;
            const int column = i % columns, row = i / columns;
            p.offset = {step * (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f),
                        -30.f - p.size.y * 0.5f - rowStep * static_cast<float>(row)};
            return p;
        };
        engine::Button& b = button(content, "Entry", "", {0.5f, 1}, {0, 0}, entryPlace.size, kBlue);
        auto& oriented = b.gameObject().addComponent<engine::OrientedRect>();
        oriented.portrait = cell(kSelectorColumns);
        oriented.landscape = cell(kSelectorColumnsWide);
        oriented.apply(*b.getComponent<engine::RectTransform>());
        auto& entry = b.gameObject().addComponent<ButtonSel>();
        entry.label = &label(b.transform(), "Label", "", {0.5f, 0.5f}, {0, 0}, entryPlace.size, 40);
        b.onClick.subscribe([ref = engine::Ref<ButtonSel>(entry)] {
            if (ButtonSel* e = ref.get()) e->Key();
        });
        return entry;
    };
    // The fight controls stay out of the way under the selector as under the menu.
    auto& selectorCover = list.gameObject().addComponent<MenuCover>();
    selectorCover.covered = cover.covered;
    selectorCover.alsoCovering = {&cover};
    cover.alsoCovering = {&selectorCover};
    manager.selector = &list.gameObject();
    manager.selectorEnabled = options.levelSelector;
    list.gameObject().setActive(false);
    selector.Init(static_cast<int>(manager.levels.size()));
    // Keyboard and gamepad: the selector picks its starting focus and way out when it shows.
    list.gameObject().addComponent<engine::FocusScope>();
    out.selector = &selector;
    return out;
}
