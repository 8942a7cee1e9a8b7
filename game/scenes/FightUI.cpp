#include "game/scenes/FightUI.h"

#include "game/scenes/VersusLobbyScene.h"
#include "platform/scene/World.h"

#include "adapters/AdsManager.h"
#include "framework/ui/LocalisedLabel.h"
#include "framework/ui/UIResVFXBunch.h"
#include "framework/ui/UISafeArea.h"
#include "game/combat/Redirector.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RouletteUI.h"
#include "game/menu/EnergyUI.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuTexts.h"
#include "game/menu/MenuUI.h"
#include "game/menu/NewSkinChanger.h"
#include "game/menu/PauseScreen.h"
#include "game/meta/MetaProgression.h"
#include "game/meta/MetaScreens.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/assets/UiLayout.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenButton.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace scenes {

namespace {

using engine::Color;
using engine::Vec2;

using engine::rect;

engine::GameObject& fullScreen(engine::Transform& parent, const std::string& name, Color tint) {
    engine::GameObject& go = engine::GameObject::create(name, &parent);
    go.addComponent<engine::RectTransform>().stretchToParent();
    go.addComponent<engine::Image>().color = tint;
    return go;
}

engine::Text& textOn(engine::GameObject& go, const std::string& text, float fontSize, Color color) {
    auto& t = go.addComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.style = engine::FontStyle::Bold;
    t.outline = true;
    t.color = color;
    t.shrinkToFit(fontSize * 0.5f); // a longer translation shrinks instead of leaving its box
    return t;
}

engine::Text& label(engine::Transform& parent, const std::string& name, const std::string& text, Vec2 anchor,
                    Vec2 pos, Vec2 size, float fontSize, Color color = {1, 1, 1, 1}) {
    return textOn(rect(parent, name, anchor, pos, size), text, fontSize, color);
}

// A label placed and sized as the fight's layout says.
engine::Text& label(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                    const std::string& text, Color color = {1, 1, 1, 1}) {
    return textOn(layout.create(parent, key), text, layout.fontSize(key), color);
}

// A label placed, sized and worded (its text id) as the fight's layout says.
engine::Text& label(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                    Color color = {1, 1, 1, 1}) {
    engine::Text& t = label(parent, layout, key, std::string(), color);
    menu_text::bind(t, layout.textId(key));
    return t;
}

// A button placed as the fight's layout says, its caption across it in the layout's font size
// (else about four tenths of its height).
engine::Button& button(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                       const std::string& text, Color color) {
    engine::GameObject& go = layout.create(parent, key);
    const Vec2 size = go.getComponent<engine::RectTransform>()->sizeDelta();
    auto& img = go.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = std::min(size.x, size.y) * 0.3f;
    // The caption keeps clear of the button's rounded sides.
    engine::GameObject& caption = engine::GameObject::create("Label", &go.transform());
    auto& r = caption.addComponent<engine::RectTransform>();
    r.stretchToParent();
    r.setSizeDelta({-std::min(24.f, size.x * 0.15f), 0.f});
    const float fontSize = layout.fontSize(key) > 0 ? layout.fontSize(key) : size.y * 0.42f;
    textOn(caption, text, fontSize, {1, 1, 1, 1});
    return go.addComponent<engine::Button>();
}

// A button placed and captioned (its text id) as the fight's layout says.
engine::Button& button(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                       Color color) {
    engine::Button& b = button(parent, layout, key, std::string(), color);
    if (auto* caption = b.transform().find("Label"))
        menu_text::bind(*caption->gameObject().getComponent<engine::Text>(), layout.textId(key));
    return b;
}

void buildWheel(engine::Transform& parent, const engine::UiLayout& layout, ClaimUI& claim,
                const std::vector<int>& sectors) {
    engine::GameObject& holder = layout.create(parent, "Roulette");
    engine::GameObject& wheel = rect(holder.transform(), "Wheel", {0.5f, 0.5f}, {0, 0}, {500, 500});
    auto& disc = wheel.addComponent<engine::Image>();
    disc.color = {0.25f, 0.12f, 0.05f, 1}; // the rim
    disc.cornerRadius = 250;
    // The sectors: wedges of alternating colours, each centred on its label, turning with it.
    const float wedge = 1.f / static_cast<float>(std::max<std::size_t>(sectors.size(), 1));
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        engine::GameObject& w =
            rect(wheel.transform(), "Sector" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {476, 476});
        auto& img = w.addComponent<engine::Image>();
        img.color = i % 2 ? Color{0.95f, 0.3f, 0.25f, 1} : Color{1, 0.82f, 0.25f, 1};
        img.cornerRadius = 238;
        img.type = engine::ImageType::Filled;
        img.fillMethod = engine::FillMethod::Radial360;
        img.fillOrigin = engine::fill_origin::RadialTop;
        img.raycastTarget = false;
        img.setFillAmount(wedge);
        // The fill runs clockwise from the top; turned back by half a wedge and on by the
        // sector's place (clockwise), the wedge lies centred under its label.
        const float half = 180.f * wedge;
        w.transform().setLocalRotation(
            engine::math::euler(0, 0, half - static_cast<float>(i) * 360.f * wedge));
    }
    auto& hub = rect(wheel.transform(), "Hub", {0.5f, 0.5f}, {0, 0}, {90, 90}).addComponent<engine::Image>();
    hub.color = {0.25f, 0.12f, 0.05f, 1};
    hub.cornerRadius = 45;
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        // The wheel pays sector round(angle / 45): turned counter-clockwise by i × 45 degrees it
        // brings sector i under the pointer at the top, so sector i's label sits i × 45 degrees
        // clockwise from the top. A child of the wheel, it turns with it.
        float a = static_cast<float>(i) * 45.f * engine::math::kDeg2Rad;
        Vec2 at(std::sin(a) * 170.f, std::cos(a) * 170.f);
        Color c = i % 2 ? Color{1, 0.95f, 0.6f, 1} : Color{0.75f, 0.15f, 0.1f, 1};
        label(wheel.transform(), "x" + std::to_string(sectors[i]), "x" + std::to_string(sectors[i]),
              {0.5f, 0.5f}, at, {140, 80}, 56, c);
    }
    label(holder.transform(), "Pointer", "V", {0.5f, 1.f}, {0, 20}, {80, 80}, 70, {0.9f, 0.1f, 0.1f, 1});
    auto& roulette = holder.addComponent<RouletteUI>();
    roulette.spin = &wheel.transform();
    roulette.multiplesSections = sectors;
    claim.roulette = &roulette;
}

} // namespace

FightScreens buildFightUI(LevelManager& manager, ClaimUI& claim, MenuUI& menu,
                          const std::vector<int>& sectors) {
    FightScreens out;
    const engine::UiLayout layout = engine::UiLayout::load("fight").value_or(engine::UiLayout{});
    const engine::UiLayout& L = layout;
    engine::GameObject& canvasGo = engine::GameObject::create("FightCanvas");
    canvasGo.addComponent<engine::RectTransform>();
    canvasGo.addComponent<engine::Canvas>();
    engine::Transform& root = canvasGo.transform();

    // The fight's HUD, inside the safe area: the header with the level, its progress, the money
    // and the punch charge on top, the joystick and the punch and run buttons in the bottom corners.
    // The header's backing runs across the whole width, also behind the corners of a turned phone.
    engine::Transform& headerRoot = Vornkit::UISafeArea::panel(root);
    headerRoot.gameObject().getComponent<Vornkit::UISafeArea>()->ConformX = false;
    engine::GameObject& header = L.create(headerRoot, "HeaderBacking");
    engine::Transform& hudRoot = Vornkit::UISafeArea::panel(root);
    hudRoot.gameObject().setName("Hud");
    auto& backing = header.addComponent<engine::Image>();
    backing.color = {0.06f, 0.07f, 0.12f, 0.55f};
    backing.raycastTarget = false;

    // Controls.
    engine::Joystick& stick = engine::Joystick::create(hudRoot, {250, 300}, 380);
    L.place(*stick.getComponent<engine::RectTransform>(), "Joystick");
    out.joystickHandle = stick.handle();
    engine::ScreenButton& punchKey =
        engine::ScreenButton::create(hudRoot, "Fire1", "PUNCH", {-230, 290}, 270);
    engine::ScreenButton& runKey = engine::ScreenButton::create(hudRoot, "Fire3", "RUN", {-470, 170}, 170);
    for (engine::ScreenButton* key : {&punchKey, &runKey}) {
        const std::string& name = key->gameObject().name();
        L.place(*key->getComponent<engine::RectTransform>(), name);
        if (auto* caption = key->gameObject().getComponentInChildren<engine::Text>())
            menu_text::bind(*caption, L.textId(name));
    }

    // Money and level. Coins won fly into the coin beside the balance, never onto its digits.
    const Color gold{1, 0.85f, 0.2f, 1};
    engine::GameObject& moneyCoin = L.create(hudRoot, "MoneyCoin");
    auto& coinDisc = moneyCoin.addComponent<engine::Image>();
    coinDisc.color = gold;
    coinDisc.cornerRadius = 32;
    coinDisc.raycastTarget = false;
    label(moneyCoin.transform(), "C", "$", {0.5f, 0.5f}, {0, 0}, {64, 64}, 44, {0.6f, 0.4f, 0.05f, 1});
    out.moneyCoin = &moneyCoin.transform();
    menu.TextMoney = &label(hudRoot, L, "Money", std::to_string(menu.Money()), gold);
    menu.TextMoney->alignment = engine::TextAnchor::MiddleLeft;
    auto& hud = canvasGo.addComponent<FightHud>();
    hud.level = &label(hudRoot, L, "LevelNumber", std::string());
    engine::GameObject& progress = L.create(hudRoot, "LevelProgress");
    auto& track = progress.addComponent<engine::Image>();
    track.color = {0.1f, 0.1f, 0.15f, 0.9f};
    track.cornerRadius = 22;
    track.raycastTarget = false;
    engine::GameObject& progressGo = engine::GameObject::create("Fill", &progress.transform());
    progressGo.addComponent<engine::RectTransform>().stretchToParent();
    auto& progressFill = progressGo.addComponent<engine::Image>();
    progressFill.color = {0.35f, 0.85f, 0.35f, 1};
    progressFill.cornerRadius = 22;
    progressFill.type = engine::ImageType::Filled;
    progressFill.fillMethod = engine::FillMethod::Horizontal;
    progressFill.raycastTarget = false;
    progressFill.setFillAmount(0);
    hud.progress = &progress;
    hud.progressFill = &progressFill;
    hud.progressText = &label(progress.transform(), L, "LevelProgress/Count");
    progress.setActive(false);

    // The main menu is the start screen; its play button starts the level.
    MainMenuOptions menuOptions;
    menuOptions.levelSelector = engine::AppOptions::current().has("--level-selector");
    menuOptions.quitDialog = engine::applicationCanQuit();
    menuOptions.fightControls = {&stick.gameObject(), &punchKey.gameObject(), &runKey.gameObject()};
    menuOptions.openVersus = [] { engine::World::current().loadScene(kVersusLobbyScene); };
    MainMenuScreens mainMenu = buildMainMenu(menu, manager, root, menuOptions);
    out.playButton = mainMenu.play;

    // Daily tasks, the trophy road, loot boxes and stats, opened from the menu.
    engine::GameObject& metaGo = engine::GameObject::create("MetaProgression");
    auto& metaHost = meta::MetaProgression::install(metaGo, NewSkinChanger::SkinCount());
    auto& metaScreens = meta::MetaScreens::build(mainMenu.root->transform(), root, metaHost);
    metaScreens.moneyTarget = &moneyCoin.transform();

    // Revive offer.
    engine::GameObject& revive = fullScreen(root, "ReviveWindow", {0, 0, 0, 0.55f});
    engine::Transform& reviveSafe = Vornkit::UISafeArea::panel(revive.transform());
    label(reviveSafe, L, "ReviveWindow/Title");
    engine::GameObject& fillGo = L.create(reviveSafe, "ReviveWindow/Fill");
    auto& fill = fillGo.addComponent<engine::Image>();
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Radial360;
    fill.cornerRadius = 150;
    fill.color = {1, 0.6f, 0.15f, 1};
    out.reviveButton = &button(reviveSafe, L, "ReviveButton", {0.2f, 0.6f, 0.95f, 1});
    engine::Ref<MenuUI> menuRef(menu);
    out.reviveButton->onClick.subscribe([menuRef] {
        if (MenuUI* m = menuRef.get()) m->ShowReward(RewardWait::Revive);
    });
    revive.addComponent<engine::FocusScope>().defaults = {out.reviveButton};
    manager.receiveWindow = &revive;
    manager.fillReceive = &fill;
    revive.setActive(false);

    // Reward screen.
    engine::GameObject& claimPanel = fullScreen(root, "ClaimScreen", {0.05f, 0.05f, 0.1f, 0.7f});
    engine::Transform& claimSafe = Vornkit::UISafeArea::panel(claimPanel.transform());
    engine::GameObject& win = L.create(claimSafe, "ClaimScreen/Win");
    label(win.transform(), L, "ClaimScreen/Win/Text", Color{0.5f, 1, 0.5f, 1});
    engine::GameObject& lose = L.create(claimSafe, "ClaimScreen/Lose");
    label(lose.transform(), L, "ClaimScreen/Lose/Text", Color{1, 0.4f, 0.4f, 1});
    claim.levelMoneyText = &label(claimSafe, L, "LevelMoney", std::string("0"), {1, 0.85f, 0.2f, 1});
    buildWheel(claimSafe, L, claim, sectors);
    out.claimButton = &button(claimSafe, L, "ClaimButton", {0.2f, 0.75f, 0.3f, 1});
    claim.claimMoneyText =
        &label(out.claimButton->transform(), L, "ClaimButton/Bonus", Color{1, 0.85f, 0.2f, 1});
    claim.claimMoneyText->setText("0");
    out.skipButton = &button(claimSafe, L, "NoThanks", {0.3f, 0.3f, 0.35f, 0.9f});
    engine::GameObject& skip = out.skipButton->gameObject();
    engine::Ref<ClaimUI> claimRef(claim);
    out.claimButton->onClick.subscribe([claimRef] {
        if (ClaimUI* c = claimRef.get()) c->Claim();
    });
    out.skipButton->onClick.subscribe([claimRef] {
        if (ClaimUI* c = claimRef.get()) c->Skip();
    });
    // The wheel stops on the claim; "No, thanks" (once it shows) is the way out.
    auto& claimFocus = claimPanel.addComponent<engine::FocusScope>();
    claimFocus.defaults = {out.claimButton, out.skipButton};
    claimFocus.cancels = {out.skipButton};
    claim.claimUI = &claimPanel;
    claim.winUI = &win;
    claim.loseUI = &lose;
    claim.noThanksBut = &skip;
    claim.claimBut = &out.claimButton->gameObject();
    skip.setActive(false);
    claimPanel.setActive(false);

    // Rate-us window (answered through the menu).
    engine::GameObject& rate = fullScreen(root, "RateUs", {0, 0, 0, 0.6f});
    engine::Transform& rateSafe = Vornkit::UISafeArea::panel(rate.transform());
    label(rateSafe, L, "RateUs/Title");
    out.rateButton = &button(rateSafe, L, "Rate", {0.2f, 0.75f, 0.3f, 1});
    out.laterButton = &button(rateSafe, L, "Later", {0.4f, 0.4f, 0.45f, 1});
    out.rateButton->onClick.subscribe([menuRef] {
        if (MenuUI* m = menuRef.get()) m->RateUs(1);
    });
    out.laterButton->onClick.subscribe([menuRef] {
        if (MenuUI* m = menuRef.get()) m->RateUs(0);
    });
    auto& rateFocus = rate.addComponent<engine::FocusScope>();
    rateFocus.defaults = {out.rateButton};
    rateFocus.cancels = {out.laterButton};
    manager.rateUs = &rate;
    rate.setActive(false);

    auto& cover = canvasGo.addComponent<FightControlsCover>();
    cover.screens = {&revive, &claimPanel, &rate};
    for (engine::GameObject* c : {&stick.gameObject(), &punchKey.gameObject(), &runKey.gameObject(), &header,
                                  &hud.level->gameObject(), &progress})
        cover.controls.emplace_back(&c->addComponent<engine::CanvasGroup>());
    // The punch-charge bar the menu puts on the same canvas.
    if (mainMenu.energy)
        cover.controls.emplace_back(&mainMenu.energy->gameObject().addComponent<engine::CanvasGroup>());

    // The advertisement break covers everything.
    engine::GameObject& adsCanvas = engine::GameObject::create("AdsCanvas");
    adsCanvas.addComponent<engine::RectTransform>();
    adsCanvas.addComponent<engine::Canvas>().sortingOrder = 100;
    // Under the break, over the rest: the pause screen while the game waits in the background.
    // The whole screen is its button, so a tap, Space or Enter goes on.
    engine::GameObject& pause = fullScreen(adsCanvas.transform(), "PauseScreen", {0, 0, 0, 0.6f});
    label(Vornkit::UISafeArea::panel(pause.transform()), L, "PauseScreen/Text");
    engine::Button& goOn = pause.addComponent<engine::Button>();
    auto& pauseScreen = adsCanvas.addComponent<PauseScreen>();
    pauseScreen.panel = &pause;
    goOn.onClick.subscribe([ref = engine::Ref<PauseScreen>(pauseScreen)] {
        if (PauseScreen* p = ref.get()) p->GoOn();
    });
    auto& pauseFocus = pause.addComponent<engine::FocusScope>();
    pauseFocus.defaults = {&goOn};
    pauseFocus.cancels = {&goOn};
    pause.setActive(false);

    engine::GameObject& ad = fullScreen(adsCanvas.transform(), "AdBreak", {0.05f, 0.05f, 0.08f, 0.96f});
    engine::Transform& adSafe = Vornkit::UISafeArea::panel(ad.transform());
    label(adSafe, L, "AdBreak/Title");
    auto& screen = adsCanvas.addComponent<AdBreakScreen>();
    screen.countdown = &label(adSafe, L, "Countdown", std::string());
    engine::Button& close = button(adSafe, L, "Close", std::string("X"), {0.3f, 0.3f, 0.3f, 1});
    close.onClick.subscribe([] { AdsManager::CloseAd(); });
    auto& adFocus = ad.addComponent<engine::FocusScope>();
    adFocus.defaults = {&close};
    adFocus.cancels = {&close};
    screen.panel = &ad;
    ad.setActive(false);
    return out;
}

// Polls AdsManager instead of being told, so the panel follows the ad however it starts or ends.
// It runs on the ads canvas, which stays active while the panel is hidden, and switches the panel
// only when its state differs.
void AdBreakScreen::update() {
    bool on = AdsManager::showing() != AdsManager::Kind::None;
    if (engine::GameObject* p = panel.get(); p && p->activeSelf() != on) p->setActive(on);
    // Rounded up so that the last second still reads 1: 4.2 seconds left shows 5, 0.3 shows 1, and
    // 0 appears only at the end.
    if (engine::Text* t = countdown.get(); t && on)
        t->setText(std::to_string(static_cast<int>(std::ceil(AdsManager::secondsLeft()))));
}

// The point goes from world to screen, is clamped into view, and is then converted to the layer's
// local space, where the coins are spawned. Without a main camera, a RectTransform on the layer or
// a positive amount, nothing is created; the effect is visual and the balance is not touched here.
void flyCoinsToMoney(engine::Transform& layer, engine::Transform& target, engine::Vec3 where, int coins) {
    engine::Camera* cam = engine::Camera::main();
    auto* layerRect = layer.gameObject().getComponent<engine::RectTransform>();
    if (!cam || !layerRect || coins <= 0) return;
    // An enemy is counted out below the arena: its coins start from the lower part of the
    // picture straight under where it fell, never from outside it.
    engine::Vec3 screen = cam->worldToScreenPoint(where);
    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    // On a picture 1080 wide and 1920 high, x is held between 108 and 972 and y between 480 and
    // 1728, so a point far below the view starts a quarter of the way up.
    screen.x = std::clamp(screen.x, w * 0.1f, w * 0.9f);
    screen.y = std::clamp(screen.y, h * 0.25f, h * 0.9f);
    engine::GameObject& bunchGo = engine::GameObject::create("KnockOffCoins", &layer);
    // Stretched over the whole layer so that positions worked out in the layer's space also fit
    // the bunch; a smaller or shifted rect would displace the start.
    bunchGo.addComponent<engine::RectTransform>().stretchToParent();
    auto& bunch = bunchGo.addComponent<Vornkit::UIResVFXBunch>();
    engine::Vec2 local = layerRect->screenToLocal({screen.x, screen.y});
    bunch.Init(Vornkit::ResItem{"Resource", "SOFT", coins}, &target, {local.x, local.y, 0}, 1.f);
}

// Uses activeInHierarchy, so a window counts only when its parents are active too. Windows that no
// longer exist are skipped.
bool FightControlsCover::covered() const {
    return std::any_of(screens.begin(), screens.end(),
                       [](const auto& s) { return s && s->activeInHierarchy(); });
}

// Runs after the updates, so a window opened in this frame hides the controls in the same frame.
// It works through CanvasGroups rather than setActive, because the active state of these objects
// belongs to others, such as FightHud for the progress bar; toggling it here would overwrite their
// choice.
void FightControlsCover::lateUpdate() {
    const bool hide = covered();
    for (const auto& c : controls)
        if (engine::CanvasGroup* g = c.get()) {
            // Alpha alone would leave invisible keys that still react to touch, so raycasts and
            // interaction are switched off with it.
            g->alpha = hide ? 0.f : 1.f;
            g->blocksRaycasts = g->interactable = !hide;
        }
}

void FightHud::update() {
    // The level being played, also on its win screen (the level counter has moved on by then).
    const LevelManager* manager = LevelManager::Main.get();
    // Level indices count from 0 and the display from 1, so index 4 reads as level 5. Without a
    // manager the saved counter stands in.
    if (engine::Text* t = level.get())
        t->setText(menu_text::tr(menu_text::kLevelNumber,
                                 (manager ? manager->playedLevel : LevelManager::lvlCounter) + 1));
    // Opponents of the player: everyone in a free-for-all, the other teams in a team level.
    const Level* l = Level::current();
    // Recounted from the level every frame, so no event can be missed. In a team level with five
    // characters, two of them on the player's side, all is 3; when one opponent's object has been
    // switched off, down is 1 and the bar reads 1 / 3.
    int all = 0, down = 0;
    if (l)
        for (const auto& e : l->enemies) {
            const Redirector* r = e ? e->gameObject().getComponent<Redirector>() : nullptr;
            // Entries that are gone or have no Redirector are left out of both counts. The team
            // check applies to Command levels only; elsewhere a matching id does not make a
            // character an ally.
            if (!r || (l->type == LevelType::Command && r->idCommand == l->playerCommandId)) continue;
            ++all;
            if (!r->gameObject().activeSelf()) ++down;
        }
    // Requiring at least one opponent also protects the division below from a zero total.
    const bool shown = all > 0 && LevelManager::gameState == GameState::Game;
    // Done before the early return, so leaving the Game state hides the bar instead of freezing it
    // on screen.
    if (engine::GameObject* p = progress.get(); p && p->activeSelf() != shown) p->setActive(shown);
    if (!shown) return;
    if (engine::Image* f = progressFill.get())
        f->setFillAmount(static_cast<float>(down) / static_cast<float>(all));
    if (engine::Text* t = progressText.get()) t->setText(std::to_string(down) + " / " + std::to_string(all));
}

} // namespace scenes
