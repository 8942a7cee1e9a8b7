// The game scene drawn in a real window: a hit frame by frame, every arena theme side by side,
// the reward screen, the punch charge, a barrel blowing up and the training dummy toppling. Each
// picture is kept for docs/ and checked for what a player must see.
#include "adapters/AdsManager.h"
#include "game/combat/Barrel.h"
#include "game/combat/FeedBackForce.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/HitEffects.h"
#include "game/combat/Redirector.h"
#include "game/combat/TrainingDummy.h"
#include "game/flow/ArenaLook.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/menu/MenuUI.h"
#include "game/menu/QuitDialog.h"
#include "game/scenes/FightUI.h"
#include "game/scenes/GameScenes.h"
#include "game/skills/SkillUI.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DeviceEvents.h"
#include "platform/app/PointerMapping.h"
#include "platform/app/Window.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Graphic.h"

#include "tests/support/game/GameScene.h"
#include "tests/support/render/WindowedRenderTest.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

using namespace engine;

// The GL driver's threads keep allocations of their own until the process ends; the exit leak
// scan cannot tell them from ours.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

using tftest::Pixel;

// A square of `size` pixels around a screen point (origin bottom left) of a w × h picture.
std::vector<std::uint8_t> crop(const std::vector<std::uint8_t>& rgba, int w, int h, Vec3 centre, int size) {
    const int x0 = std::clamp(static_cast<int>(centre.x) - size / 2, 0, w - size);
    const int y0 = std::clamp(h - 1 - static_cast<int>(centre.y) - size / 2, 0, h - size);
    std::vector<std::uint8_t> out;
    for (int y = y0; y < y0 + size; ++y)
        out.insert(out.end(), rgba.begin() + (static_cast<std::ptrdiff_t>(y) * w + x0) * 4,
                   rgba.begin() + (static_cast<std::ptrdiff_t>(y) * w + x0 + size) * 4);
    return out;
}

// Pictures side by side (all of one size), halved, as one RGBA picture.
struct Strip {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
};
Strip sideBySide(const std::vector<std::vector<std::uint8_t>>& pictures, int w, int h) {
    Strip s;
    s.w = w / 2 * static_cast<int>(pictures.size());
    s.h = h / 2;
    if (s.w <= 0 || s.h <= 0) return s;
    s.rgba.assign(static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h) * 4, 255);
    for (std::size_t p = 0; p < pictures.size(); ++p)
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < w / 2; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum +=
                                pictures[p]
                                        [(static_cast<std::size_t>(y * 2 + dy) * static_cast<std::size_t>(w) +
                                          static_cast<std::size_t>(x * 2 + dx)) *
                                             4 +
                                         static_cast<std::size_t>(c)];
                    const std::size_t out =
                        (static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w) +
                         p * static_cast<std::size_t>(w / 2) + static_cast<std::size_t>(x)) *
                            4 +
                        static_cast<std::size_t>(c);
                    s.rgba[out] = static_cast<std::uint8_t>(c == 3 ? 255 : sum / 4);
                }
    return s;
}

// Runs `undo` when the test ends, however it ends.
struct Restore {
    std::function<void()> undo;
    ~Restore() { undo(); }
};

// One moment of a picture row: the frame and the screen point it is cropped around.
struct Shot {
    std::vector<std::uint8_t> rgba;
    Vec3 centre;
};

// Square crops of `size` pixels around each shot's point, each enlarged `zoom` times, in a row.
Strip cropRow(const std::vector<Shot>& shots, int w, int h, int size, int zoom) {
    const int side = size * zoom;
    Strip s{side * static_cast<int>(shots.size()), side, {}};
    std::vector<std::vector<std::uint8_t>> crops;
    for (const Shot& shot : shots)
        crops.push_back(crop(shot.rgba, w, h, shot.centre, size));
    for (int y = 0; y < side; ++y)
        for (const auto& c : crops)
            for (int x = 0; x < side; ++x) {
                const auto at = c.begin() + (static_cast<std::ptrdiff_t>(y / zoom) * size + x / zoom) * 4;
                s.rgba.insert(s.rgba.end(), at, at + 4);
            }
    return s;
}

// How many pixels of a picture pass `test`.
template <class Test> int countPixels(const std::vector<std::uint8_t>& rgba, Test test) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        n += test(Pixel{rgba[i], rgba[i + 1], rgba[i + 2]}) ? 1 : 0;
    return n;
}
bool flame(Pixel p) {
    return p.r > 200 && p.g > 80 && p.b < 90;
}
bool smoke(Pixel p) {
    return std::min({p.r, p.g, p.b}) > 60 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 30;
}

class GamePicturesTest : public tftest::GameSceneFixture<tftest::WindowedRenderTest> {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (IsSkipped()) return;
        shipped_ = GameContent::levels();
    }
    void TearDown() override {
        if (!shipped_.empty()) GameContent::set(shipped_, GameContent::tuning());
        GameSceneFixture::TearDown();
    }
    // The game scene at `level` (wearing `theme` when given), play pressed.
    void play(int level, const std::string& theme = "") {
        if (!theme.empty()) {
            std::vector<LevelDef> levels = shipped_;
            levels[static_cast<std::size_t>(level)].theme = theme;
            GameContent::set(levels, GameContent::tuning());
        }
        Prefs::setInt("LevelId", level);
        world().loadSceneNow(scenes::kGameScene);
        renderFrames(2);
        tftest::pressPlay();
        renderFrames(2);
    }
    static std::string keep(const std::string& name) { return std::string(TF_PICTURES_DIR) + "/" + name; }
    // Sizes the window, then lets the screen follow it as the app does (through the window's
    // events); showing a frame makes the GL driver take the new size. Focus changes are left out:
    // other test programs' windows on the same virtual X server take the focus now and then, which
    // is no player leaving (it would pause the game under the pause screen).
    void resizeWindow(int width, int height) {
        auto applyAllButFocus = [](engine::WindowEvents& events) {
            std::erase_if(events.device, [](const engine::DeviceEvent& e) {
                return e.kind == engine::DeviceEvent::Kind::Focus;
            });
            applyDeviceEvents(events.device);
        };
        window->resize(width, height);
        window->present();
        for (int i = 0; i < 50 && (window->pixelWidth() != width || window->pixelHeight() != height); ++i) {
            engine::WindowEvents events;
            window->pollEvents(events);
            applyAllButFocus(events);
            window->present();
        }
        engine::WindowEvents events;
        window->pollEvents(events);
        applyAllButFocus(events);
    }
    // How many clearly different colours a picture holds (a flat or nearly flat one has few).
    static std::size_t colours(const std::vector<std::uint8_t>& rgba) {
        std::set<int> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 7)
            seen.insert((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4));
        return seen.size();
    }
    std::vector<LevelDef> shipped_;
};

// A punch frame by frame: the frame of the hit shows the flash and sparks at the contact point.
TEST_F(GamePicturesTest, AHitFrameByFrame) {
    play(3); // three standing enemies, asleep until hit
    HitEffects* effects = HitEffects::Main.get();
    ASSERT_NE(effects, nullptr);
    FighterController& player = *FighterController::Main;
    Redirector& enemy =
        *LevelManager::Main->CurrentLevel()->enemies[1]->gameObject().getComponent<Redirector>();
    std::vector<std::vector<std::uint8_t>> strip;
    std::vector<std::uint8_t> before;
    bool hit = false;
    for (int f = 0; f < 900 && !hit; ++f) {
        Vec3 to = enemy.bodyTransform()->position() - player.transform().position();
        to.y = 0;
        const bool close = glm::length(to) < 1.2f;
        Vec3 d = math::normalizedOrZero(to) * (close ? 0.2f : 1.f);
        Input::feedGamepadStick({d.x, d.z});
        Input::setScreenButton("Fire1", close && f % 12 < 4);
        before = pixels;
        renderFrames(1);
        hit = effects->hitsShown > 0;
    }
    ASSERT_TRUE(hit) << "the player lands a punch";
    Input::feedGamepadStick({0, 0});
    Input::setScreenButton("Fire1", false);
    strip.push_back(before);
    strip.push_back(pixels);
    const Vec3 contact = Camera::main()->worldToScreenPoint(
        GameObject::find("ImpactFlash") ? GameObject::find("ImpactFlash")->transform().position() : Vec3(0));
    Pixel glow = at(contact);
    EXPECT_GT(glow.r + glow.g + glow.b, 600) << "the flash lights the contact point";
    for (int step : {1, 2, 3}) {
        renderFrames(step);
        strip.push_back(pixels);
    }
    // Close up around the contact point.
    const int size = std::min(w, h) * 3 / 5;
    std::vector<std::uint8_t> row;
    for (auto& frame : strip)
        frame = crop(frame, w, h, contact, size);
    for (int y = 0; y < size; ++y)
        for (const auto& frame : strip)
            row.insert(row.end(), frame.begin() + static_cast<std::ptrdiff_t>(y) * size * 4,
                       frame.begin() + static_cast<std::ptrdiff_t>(y + 1) * size * 4);
    ASSERT_TRUE(writePng(keep("hits.png"), size * static_cast<int>(strip.size()), size, row));
}

// Every theme's arena: its own sky at the top, the player standing on its floor.
TEST_F(GamePicturesTest, EveryThemeHasItsSkyFloorAndScenery) {
    std::vector<std::vector<std::uint8_t>> shots;
    for (const ThemeDef& theme : GameContent::themes()) {
        play(0, theme.name);
        renderFrames(3);
        ArenaLook* look = GameObject::find("ArenaLook")->getComponent<ArenaLook>();
        EXPECT_EQ(look->shownTheme(), theme.name);
        EXPECT_GT(GameObject::find("Scenery")->transform().childCount(), 5);
        // Just under the header the sky shows the theme's gradient (somewhere along the row;
        // scenery may stand in front of some of it).
        const float fy = 0.86f;
        auto mix = [&](float a, float b) { return int((a + (b - a) * fy) * 255); };
        Pixel want{mix(theme.skyBottom.r, theme.skyTop.r), mix(theme.skyBottom.g, theme.skyTop.g),
                   mix(theme.skyBottom.b, theme.skyTop.b)};
        int best = 1000;
        for (float fx : {0.05f, 0.3f, 0.5f, 0.7f, 0.95f})
            best = std::min(best, atFraction(fx, fy).distance(want));
        EXPECT_LT(best, 40) << theme.name;
        EXPECT_GT(colours(pixels), 60u) << theme.name << " is more than a few flat colours";
        savePng(keep("theme_" + theme.name + ".png"));
        shots.push_back(pixels);
    }
    ASSERT_GE(shots.size(), 4u);
    Strip s = sideBySide(shots, w, h);
    ASSERT_TRUE(writePng(keep("themes.png"), s.w, s.h, s.rgba));
}

// The reward screen after a win: the wheel with its sectors, the fight controls hidden.
TEST_F(GamePicturesTest, TheRewardScreenShowsTheWheelWithoutTheFightControls) {
    play(0);
    Redirector& e = *LevelManager::Main->CurrentLevel()->enemies[0]->gameObject().getComponent<Redirector>();
    e.hitController->Die();
    for (Rigidbody* rb : e.gameObject().getComponentsInChildren<Rigidbody>())
        rb->setVelocity({0, 3, 9});
    GameObject* claim = nullptr;
    for (int f = 0; f < 400 && !claim; ++f) {
        renderFrames(1);
        claim = GameObject::find("ClaimScreen");
    }
    ASSERT_NE(claim, nullptr) << "the win opens the reward screen";
    renderFrames(20);
    auto* cover = GameObject::find("FightCanvas")->getComponent<scenes::FightControlsCover>();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->covered());
    for (const auto& c : cover->controls)
        EXPECT_EQ(c->alpha, 0.f) << "the fight controls are hidden under the reward screen";
    EXPECT_NE(GameObject::find("Sector0"), nullptr);
    EXPECT_GT(colours(pixels), 40u);
    savePng(keep("win.png"));
}

// The menu of a fresh profile (the boxer, the upgrades, PLAY, the meta game's buttons), then two
// skins to the right: the hulk, dimmed behind its padlock.
TEST_F(GamePicturesTest, TheMenuAndALockedSkin) {
    Prefs::setInt("LevelId", 0);
    world().loadSceneNow(scenes::kGameScene);
    renderFrames(40); // the menu fades in
    MenuUI& menu = *MenuUI::Main;
    EXPECT_TRUE(menu.startButtonObj->activeInHierarchy());
    EXPECT_EQ(GameObject::find("SkinPadlock"), nullptr) << "the boxer is always open"; // finds active ones
    EXPECT_GT(colours(pixels), 60u);
    savePng(keep("menu.png"));
    menu.Right();
    renderFrames(20);
    menu.Right();
    renderFrames(40);
    EXPECT_EQ(menu.skinId, 2);
    EXPECT_NE(GameObject::find("SkinPadlock"), nullptr) << "a skin not yet won shows its padlock";
    EXPECT_FALSE(menu.startButtonObj->activeInHierarchy());
    EXPECT_TRUE(menu.upgradeButtonObj->activeInHierarchy()) << "the offer to unlock it";
    savePng(keep("menu_locked_skin.png"));
}

// The menu after the first win: the progress towards the next skin, with its offer to unlock it.
TEST_F(GamePicturesTest, TheMenuAfterAWinShowsTheProgressTowardsTheNextSkin) {
    // What the first win leaves behind (MenuUI::StepProgress): half of skin 1, to be shown.
    Prefs::setFloat("Skin1", 0.5f);
    MenuUI::showSkinProg = 1;
    LevelManager::showProgress = true;
    Prefs::setInt("LevelId", 1);
    world().loadSceneNow(scenes::kGameScene);
    renderFrames(180); // the bar fills, then SKIP comes up
    MenuUI& menu = *MenuUI::Main;
    ASSERT_TRUE(menu.progressBar && menu.progressBar->activeInHierarchy()) << "the progress shows";
    EXPECT_TRUE(menu.skipBut && menu.skipBut->activeInHierarchy());
    EXPECT_FALSE(menu.startButtonObj->activeInHierarchy()) << "PLAY waits until the progress was seen";
    EXPECT_GT(colours(pixels), 40u);
    savePng(keep("menu_progress.png"));
}

// The window resized to 16:9, as a player might (or F11 on a wide display): the game fills the
// whole window in its landscape layout (PLAY on the right, no bars), and a tap where PLAY is drawn
// presses it.
TEST_F(GamePicturesTest, AWideWindowShowsTheGameAcrossItAndATapWherePlayIsDrawnPressesIt) {
    const Restore restore{[this] { resizeWindow(540, 960); }};
    resizeWindow(960, 540);
    ASSERT_EQ(window->pixelWidth(), 960);
    ASSERT_EQ(window->pixelHeight(), 540);
    const ScreenRect v = window->viewport();
    EXPECT_EQ(Screen::width(), static_cast<int>(v.width));
    EXPECT_EQ(Screen::height(), static_cast<int>(v.height));
    EXPECT_EQ(v.x, 0.f);
    EXPECT_EQ(v.width, 960.f) << "the screen is the whole window";

    Prefs::setInt("LevelId", 0);
    world().loadSceneNow(scenes::kGameScene);
    renderFrames(40); // the menu fades in
    savePng(keep("wide_window.png"));

    // No dark bars: the scene reaches both sides, top to bottom.
    const Pixel bar{int(Renderer::kBarColor.r * 255 + 0.5f), int(Renderer::kBarColor.g * 255 + 0.5f),
                    int(Renderer::kBarColor.b * 255 + 0.5f)};
    for (float fy : {0.02f, 0.5f, 0.98f}) {
        EXPECT_GT(atFraction(0.01f, fy).distance(bar), 30) << "left edge at " << fy;
        EXPECT_GT(atFraction(0.99f, fy).distance(bar), 30) << "right edge at " << fy;
    }

    // Where PLAY is drawn: the middle of the pixels of its colour.
    GameObject* play = GameObject::find("Play");
    ASSERT_NE(play, nullptr);
    const Color c = play->getComponent<Graphic>()->color;
    const Pixel green{int(c.r * 255), int(c.g * 255), int(c.b * 255)};
    Vec2 sum{0};
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            if (Pixel{pixels[i], pixels[i + 1], pixels[i + 2]}.distance(green) < 40) {
                sum += Vec2(float(x), float(y));
                ++count;
            }
        }
    ASSERT_GT(count, 2000) << "PLAY is drawn";
    const Vec2 drawnAt = sum / float(count); // window points: x right, y down (no high DPI under Xvfb)
    EXPECT_GT(drawnAt.x, v.width * 0.5f) << "PLAY stands on the right in landscape";
    EXPECT_LT(drawnAt.x, v.x + v.width);

    // A tap there, mapped as the window maps the mouse, presses PLAY: the level begins.
    const Vec2 drawable{float(w), float(h)};
    const Vec2 tap = windowToScreen(drawnAt, drawable, drawable, v, {v.width, v.height});
    ASSERT_TRUE(onScreen(tap, {v.width, v.height}));
    EXPECT_EQ(LevelManager::gameState, GameState::Menu);
    Input::feedPointerPosition(tap);
    Input::feedPointerButton(0, true);
    renderFrames(2);
    Input::feedPointerButton(0, false);
    renderFrames(5);
    EXPECT_EQ(LevelManager::gameState, GameState::Game);
}

// Every screen a player touches on a landscape phone (844 x 390 points, its notch and rounded
// corners as the safe area): each one shows, drawn across the whole window, and is kept as
// landscape_<screen>.png for docs/screens.
TEST_F(GamePicturesTest, EveryScreenOnALandscapePhone) {
    const Restore restore{[this] {
        window->keepDisplay(std::nullopt, std::nullopt);
        resizeWindow(540, 960);
    }};
    // The phone, again after each relaunch (a fresh engine starts from the window's plain screen).
    auto onThePhone = [&] {
        window->keepDisplay(1.f, ScreenInsets{0, 47, 21, 47});
        resizeWindow(844, 390);
    };
    onThePhone();
    ASSERT_EQ(Screen::width(), 844);
    ASSERT_EQ(Screen::safeAreaInsets(), (ScreenInsets{0, 47, 21, 47}));
    auto shot = [&](const std::string& name, bool shown) {
        EXPECT_TRUE(shown) << name << " is on screen";
        renderFrames(2);
        EXPECT_GT(colours(pixels), 12u) << name;
        savePng(keep("landscape_" + name + ".png"));
    };
    auto active = [](const char* name) { return GameObject::find(name) != nullptr; };

    world().loadSceneNow(scenes::kBootScene);
    renderFrames(3);
    shot("boot", active("LoadingScreen"));

    // A won skin whose skill is still locked, so that the skill offer shows.
    Prefs::setFloat("Skin1", 1.f);
    Prefs::setInt("SkinId", 1);
    openScene(2, 5);
    renderFrames(40);
    shot("menu", MenuUI::Main->startButtonObj->activeInHierarchy());
    for (const char* open : {"MetaTASKS", "MetaROAD", "MetaBOXES", "MetaSTATS"}) {
        ASSERT_TRUE(button(open)) << open;
        button(open)->onClick.invoke();
        renderFrames(10);
        std::string name = std::string(open).substr(4);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        shot(name, button("Close") != nullptr);
        button("Close")->onClick.invoke();
        renderFrames(5);
    }
    auto* quit = GameObject::find("MainMenu")->getComponent<QuitDialog>();
    ASSERT_NE(quit, nullptr);
    quit->Ask();
    shot("quit", quit->asking());
    quit->Stay();

    tftest::pressPlay();
    LevelManager::gameState = GameState::Game;
    SkillUI::Instance->Change(true);
    renderFrames(60);
    shot("fight", LevelManager::gameState == GameState::Game);
    SkillUI::Instance->ShowPopUp();
    shot("skill_popup", SkillUI::Instance->blockWin->activeInHierarchy());
    SkillUI::Instance->HideNeedReward();
    dropEveryEnemy();
    ASSERT_TRUE(runUntil(240, [] { return LevelManager::Main->rateUs->activeInHierarchy(); }));
    shot("rate_us", true);
    MenuUI::Main->RateUs(0);
    ASSERT_TRUE(runUntil(
        60 * 6, [] { return ClaimUI::Instance && ClaimUI::Instance->noThanksBut->activeInHierarchy(); }));
    renderFrames(30); // the wheel turns
    shot("reward", ClaimUI::Instance->winUI->activeInHierarchy());
    button("NoThanks")->onClick.invoke();
    ASSERT_TRUE(runUntil(10, [] { return AdsManager::showing() != AdsManager::Kind::None; }));
    shot("advertisement", true);
    AdsManager::CloseAd();

    relaunch();
    onThePhone();
    startFight(0);
    dropOff(player());
    ASSERT_TRUE(runUntil(60, [] { return LevelManager::Main->receiveWindow->activeSelf(); }));
    shot("revive", true);
    ASSERT_TRUE(runUntil(
        60 * 10, [] { return ClaimUI::Instance && ClaimUI::Instance->noThanksBut->activeInHierarchy(); }));
    shot("failed", ClaimUI::Instance->loseUI->activeInHierarchy());

    relaunch();
    onThePhone();
    openScene(0);
    MenuUI::Main->Play();
    renderFrames(3);
    shot("how_to_play", MenuUI::Main->howToPlay->activeInHierarchy());

    relaunch();
    onThePhone();
    AppOptions::current().flags.insert("--level-selector");
    openScene(0);
    AppOptions::current().flags.erase("--level-selector");
    renderFrames(5);
    shot("level_selector", LevelManager::Main->selector->activeInHierarchy() && button("Entry"));
}

// The punch charge on the player: smoke, then trails behind the fists, then fire.
TEST_F(GamePicturesTest, ThePunchChargeSmokeThenTrailsThenFire) {
    play(0);
    FighterController& player = *FighterController::Main;
    ASSERT_NE(player.gameObject().getComponent<FeedBackForce>(), nullptr);
    // The player stands turning slowly on the spot; for the trails they walk a circle throwing
    // punches, so that the fists draw their streaks.
    int step = 0;
    auto hold = [&](int n, bool punching) {
        for (int i = 0; i < n; ++i, ++step) {
            const float a = static_cast<float>(step) * 0.05f;
            Input::feedGamepadStick(punching ? Vec2(std::cos(a), std::sin(a)) * 0.6f
                                             : Vec2(std::cos(a), std::sin(a)) * 0.2f);
            Input::setScreenButton("Fire1", punching && step % 20 < 6);
            renderFrames(1);
        }
        Input::setScreenButton("Fire1", false);
        return Shot{pixels,
                    Camera::main()->worldToScreenPoint(player.transform().position() + Vec3(0, 0.9f, 0))};
    };
    std::vector<Shot> shots{hold(30, false)};
    FighterController::force = 250;
    shots.push_back(hold(40, false));
    FighterController::force = 350;
    // The frame of these punches where the streaks show most.
    const int size = std::min(w, h) * 2 / 5;
    Shot streaks;
    int most = -1;
    for (int f = 0; f < 80; ++f) {
        Shot shot = hold(1, true);
        const int n = countPixels(crop(shot.rgba, w, h, shot.centre, size), flame);
        if (n > most) most = n, streaks = shot;
    }
    shots.push_back(streaks);
    FighterController::force = 450;
    shots.push_back(hold(40, false));
    Input::feedGamepadStick({0, 0});
    std::vector<int> flames, smokes;
    for (const Shot& shot : shots) {
        const std::vector<std::uint8_t> c = crop(shot.rgba, w, h, shot.centre, size);
        flames.push_back(countPixels(c, flame));
        smokes.push_back(countPixels(c, smoke));
    }
    EXPECT_GT(smokes[1], smokes[0] + 300) << "grey smoke round the body";
    EXPECT_GT(flames[2], flames[1] + 50) << "orange streaks behind the fists";
    EXPECT_GT(flames[3], flames[2] + 500) << "the fire";
    EXPECT_LT(smokes[3], smokes[1] / 3) << "the fire replaces the smoke";
    Strip s = cropRow(shots, w, h, size, 2);
    ASSERT_TRUE(writePng(keep("punch-charge.png"), s.w, s.h, s.rgba));
}

// A barrel blowing up: the blast, and its staves flying apart.
TEST_F(GamePicturesTest, ABarrelBlowsUpAndItsStavesFly) {
    play(2); // a barrel beside the enemies
    std::vector<Barrel*> barrels =
        LevelManager::Main->CurrentLevel()->gameObject().getComponentsInChildren<Barrel>();
    ASSERT_FALSE(barrels.empty());
    Barrel& barrel = *barrels.front();
    const Vec3 centre = Camera::main()->worldToScreenPoint(barrel.transform().position() + Vec3(0, 0.5f, 0));
    std::vector<Shot> shots{{pixels, centre}};
    barrel.Explode();
    for (int n : {2, 6, 12}) {
        renderFrames(n);
        shots.push_back({pixels, centre});
    }
    GameObject* blast = GameObject::find("BarrelBlast");
    ASSERT_NE(blast, nullptr);
    const int size = std::min(w, h) / 2;
    EXPECT_GT(countPixels(crop(shots[1].rgba, w, h, centre, size), flame),
              countPixels(crop(shots[0].rgba, w, h, centre, size), flame) + 300)
        << "the blast's fire where the barrel stood";
    int staves = 0;
    for (Transform* c : blast->transform().children())
        staves += c->gameObject().name() == "Stave" ? 1 : 0;
    EXPECT_GT(staves, 3);
    Strip s = cropRow(shots, w, h, size, 1);
    ASSERT_TRUE(writePng(keep("barrel.png"), s.w, s.h, s.rgba));
}

// The training dummy: standing before the blows, tipping over, down.
TEST_F(GamePicturesTest, ATrainingDummyCollapsesWhenStruck) {
    play(4); // the level with the training dummy
    std::vector<TrainingDummy*> dummies =
        LevelManager::Main->CurrentLevel()->gameObject().getComponentsInChildren<TrainingDummy>();
    ASSERT_FALSE(dummies.empty());
    TrainingDummy& dummy = *dummies.front();
    FighterController& me = *FighterController::Main;
    std::vector<Shot> shots;
    Vec3 centre;
    bool down = false;
    for (int f = 0; f < 900 && !down; ++f) {
        Vec3 to = dummy.transform().position() - me.transform().position();
        to.y = 0;
        const bool close = glm::length(to) < 1.1f;
        if (close && shots.empty()) {
            centre = Camera::main()->worldToScreenPoint(dummy.transform().position());
            shots.push_back({pixels, centre}); // just before the blows
        }
        Vec3 d = math::normalizedOrZero(to) * (close ? 0.15f : 1.f);
        Input::feedGamepadStick({d.x, d.z});
        Input::setScreenButton("Fire1", close && f % 12 < 4);
        renderFrames(1);
        down = dummy.collapsed;
    }
    Input::feedGamepadStick({0, 0});
    Input::setScreenButton("Fire1", false);
    ASSERT_TRUE(down) << "the dummy collapses";
    // Then as it tips over, and once it lies.
    auto upright = [&] { return (dummy.transform().rotation() * Vec3(0, 1, 0)).y; };
    for (float below : {0.8f, 0.15f}) {
        for (int f = 0; f < 240 && upright() >= below; ++f)
            renderFrames(1);
        ASSERT_LT(upright(), below) << "the dummy tips over";
        shots.push_back({pixels, centre});
    }
    const int size = std::min(w, h) / 2;
    Strip s = cropRow(shots, w, h, size, 1);
    ASSERT_TRUE(writePng(keep("dummy.png"), s.w, s.h, s.rgba));
}

} // namespace
