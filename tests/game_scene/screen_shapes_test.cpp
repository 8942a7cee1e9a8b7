// Every screen of the game, built by the game's own builder, on the shapes players bring: tall and
// notched phones, the same phone turned, tablets both ways and desktop windows, in English and
// Russian. On each: every element inside the screen, every control and text inside the safe area,
// no two controls a finger reaches overlapping (but one inside another), controls at least 44
// points on a side,
// texts at least 11 points high, every label fitting its box, and no advertisement badge over the
// words of a control.
#include "adapters/AdsManager.h"
#include "game/flow/ClaimUI.h"
#include "game/menu/QuitDialog.h"
#include "game/meta/MetaScreens.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/VersusLobbyScene.h"
#include "game/scenes/VersusScene.h"
#include "game/skills/SkillUI.h"
#include "game/versus/VersusLobby.h"
#include "game/versus/VersusMatch.h"
#include "game/versus/VersusReplay.h"
#include "platform/app/CommandLine.h"
#include "platform/core/Screen.h"
#include "platform/input/PlayerInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDump.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiRenderer.h"
#include "tests/game_scene/GameSceneTest.h"
#include "tests/game_scene/TextFit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Screen;
using engine::ScreenInsets;

struct Shape {
    const char* name;
    int width, height;
    float scale;
    ScreenInsets safe;
};

const Shape kShapes[] = {
    {"TallPhone", 1170, 2532, 3.f, {141, 0, 102, 0}},
    {"Phone", 1080, 1920, 2.5f, {}},
    {"TurnedPhone", 2532, 1170, 3.f, {0, 141, 63, 141}},
    {"Tablet", 1536, 2048, 2.f, {}},
    {"TurnedTablet", 2048, 1536, 2.f, {}},
    {"Desktop", 1920, 1080, 1.f, {}},
    {"Laptop", 1280, 800, 1.f, {}},
    {"Reference", 540, 960, 1.f, {}},
};

struct Box {
    std::string path;
    float x0, y0, x1, y1; // pixels from the top left
    bool contains(const Box& o) const {
        return o.x0 >= x0 - 0.5f && o.y0 >= y0 - 0.5f && o.x1 <= x1 + 0.5f && o.y1 <= y1 + 0.5f;
    }
};

// The path of an object as the UI dump writes it (names from its canvas's root, joined by '/').
std::string pathOf(const engine::Transform& t) {
    const engine::Transform* parent = t.parent();
    return parent ? pathOf(*parent) + "/" + t.gameObject().name() : t.gameObject().name();
}

// A control a finger reaches: a tap on its middle lands on it, not on a screen laid over it.
bool reachable(const std::string& path, float x, float y) {
    const engine::Graphic* hit = engine::UiEvents::raycast({x, y});
    if (!hit) return false;
    const std::string at = pathOf(hit->transform()) + "/";
    return at.rfind(path + "/", 0) == 0;
}

// Where a label's words are drawn, in pixels from the bottom left: its lines as the renderer lays
// them out, placed in its rectangle as its alignment says.
engine::ScreenRect inkOf(const engine::Text& label, const engine::RectTransform& rect) {
    const engine::Vec2 box = rect.localMax() - rect.localMin();
    const engine::TextLayout layout = engine::UiRenderer::layoutText(label, box);
    const engine::ScreenRect r = rect.screenRect();
    const float k = box.x > 0 ? r.width / box.x : 0.f;
    float widest = 0;
    for (float w : layout.widths)
        widest = std::max(widest, w);
    const float w = widest * k, h = layout.height * k;
    const int a = static_cast<int>(label.alignment);
    const float x = a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    const float y = a / 3 == 0 ? r.y + r.height - h : a / 3 == 1 ? r.y + (r.height - h) / 2 : r.y;
    return {x, y, w, h};
}

struct Drawn {
    std::string path;
    engine::ScreenRect rect;
};

// The visible advertisement badges and the words drawn outside them, each under its screen (the
// first object under the canvas).
void collectBadgesAndWords(engine::Transform& t, const std::string& path, bool inBadge,
                           std::vector<Drawn>& badges, std::vector<Drawn>& words) {
    engine::GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    const std::string here = path.empty() ? go.name() : path + "/" + go.name();
    const auto* rect = go.getComponent<engine::RectTransform>();
    const bool badge = go.name() == "AdsBadge";
    if (rect && badge) badges.push_back({here, rect->screenRect()});
    const auto* text = go.getComponent<engine::Text>();
    if (rect && text && !inBadge && !badge && !text->text.empty() && text->effectiveColor().a > 0.001f)
        words.push_back({here, inkOf(*text, *rect)});
    for (engine::Transform* child : t.children())
        collectBadgesAndWords(*child, here, inBadge || badge, badges, words);
}

std::vector<std::string> badgesOverWords() {
    engine::Canvas::layoutAll();
    std::vector<std::string> out;
    for (engine::Canvas* canvas : engine::Canvas::activeCanvases()) {
        if (canvas->parentCanvas()) continue;
        for (engine::Transform* screen : canvas->transform().children()) {
            std::vector<Drawn> badges, words;
            collectBadgesAndWords(*screen, "", false, badges, words);
            for (const Drawn& b : badges)
                for (const Drawn& w : words) {
                    const engine::ScreenRect &p = b.rect, &q = w.rect;
                    const bool apart = p.x + p.width <= q.x + 1 || q.x + q.width <= p.x + 1 ||
                                       p.y + p.height <= q.y + 1 || q.y + q.height <= p.y + 1;
                    if (!apart) out.push_back(b.path + " covers the words of " + w.path);
                }
        }
    }
    return out;
}

// What breaks the rules on the screen as the UI dump sees it, one line each.
std::vector<std::string> ruleBreaks() {
    const nlohmann::json ui = nlohmann::json::parse(engine::dumpVisibleUi());
    const float w = ui["screen"]["width"], h = ui["screen"]["height"], scale = ui["screen"]["scale"];
    const auto& safe = ui["safeArea"];
    const Box screen{"", 0, 0, w, h};
    const Box safeBox{"", safe["left"], safe["top"], w - safe["right"].get<float>(),
                      h - safe["bottom"].get<float>()};
    std::vector<std::string> out;
    std::vector<Box> controls;
    for (const auto& e : ui["elements"]) {
        const auto& r = e["screenRect"];
        const Box b{e["path"], r["x"], r["y"], r["x"].get<float>() + r["width"].get<float>(),
                    r["y"].get<float>() + r["height"].get<float>()};
        const bool control = e["interactable"].get<bool>(), text = !e["text"].get<std::string>().empty();
        if (!screen.contains(b)) out.push_back(b.path + " leaves the screen");
        if ((control || text) && !safeBox.contains(b)) out.push_back(b.path + " leaves the safe area");
        if (control && (b.x1 - b.x0 < 44 * scale - 0.5f || b.y1 - b.y0 < 44 * scale - 0.5f))
            out.push_back(b.path + " is smaller than 44 points: " + std::to_string((b.x1 - b.x0) / scale) +
                          " x " + std::to_string((b.y1 - b.y0) / scale));
        if (text && e["fontSize"].get<float>() < 11.f - 0.01f)
            out.push_back(b.path + " '" + e["text"].get<std::string>() + "' is " +
                          std::to_string(e["fontSize"].get<float>()) + " points high");
        const auto& bottomUp = e["rect"];
        if (control && reachable(b.path, bottomUp["x"].get<float>() + bottomUp["width"].get<float>() * 0.5f,
                                 bottomUp["y"].get<float>() + bottomUp["height"].get<float>() * 0.5f))
            controls.push_back(b);
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Box &a = controls[i], &b = controls[j];
            const bool apart = a.x1 <= b.x0 + 1 || b.x1 <= a.x0 + 1 || a.y1 <= b.y0 + 1 || b.y1 <= a.y0 + 1;
            if (!apart && !a.contains(b) && !b.contains(a)) out.push_back(a.path + " overlaps " + b.path);
        }
    for (std::string& m : gametest::misfits())
        out.push_back("does not fit: " + m);
    for (std::string& m : badgesOverWords())
        out.push_back(m);
    return out;
}

class ScreenShapesTest : public gametest::GameSceneTest, public ::testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        const Shape& s = GetParam();
        Screen::setSize(s.width, s.height);
        Screen::setScale(s.scale);
        Screen::setSafeAreaInsets(s.safe);
        GameSceneTest::SetUp();
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Screen::setScale(1.f);
        Screen::setSafeAreaInsets({});
    }
    void expectRulesKept(const std::string& screen) {
        std::string all;
        for (const std::string& b : ruleBreaks())
            all += "\n  " + b;
        EXPECT_TRUE(all.empty()) << screen << ":" << all;
    }
    static bool claimShown() {
        return ClaimUI::Instance && ClaimUI::Instance->claimUI->activeInHierarchy() &&
               ClaimUI::Instance->noThanksBut->activeInHierarchy();
    }
};

TEST_P(ScreenShapesTest, EveryScreenKeepsToTheScreenTheSafeAreaAndTheSizeRulesInBothLanguages) {
    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang ? "Russian" : "English");
        relaunch();
        engine::Prefs::deleteAll();
        engine::Prefs::setInt("Lang", lang);

        world().loadSceneNow(scenes::kBootScene);
        frames(2);
        expectRulesKept("boot");

        // The menu with a won skin whose skill is still locked, then a skin still to unlock.
        engine::Prefs::setFloat("Skin1", 1.f);
        engine::Prefs::setInt("SkinId", 1);
        openScene(2, 5);
        ASSERT_TRUE(button("UnlockSkill"));
        expectRulesKept("menu");
        MenuUI::Main->Right();
        frames(2);
        expectRulesKept("menu, a skin to unlock");
        MenuUI::Main->Left();
        frames(2);
        for (const char* open : {"MetaTASKS", "MetaROAD", "MetaBOXES", "MetaSTATS"}) {
            ASSERT_TRUE(button(open)) << open;
            button(open)->onClick.invoke();
            frames(3);
            expectRulesKept(open);
            ASSERT_TRUE(button("Close"));
            button("Close")->onClick.invoke();
            frames(3);
        }
        // The question Escape asks, and the punch tutorial, over the menu.
        auto* quit = engine::GameObject::find("MainMenu")->getComponent<QuitDialog>();
        ASSERT_NE(quit, nullptr);
        quit->Ask();
        frames(2);
        expectRulesKept("quit dialog");
        quit->Stay();
        MenuUI::Main->tutPunch->setActive(true);
        frames(2);
        expectRulesKept("punch tutorial");
        MenuUI::Main->tutPunch->setActive(false);
        frames(1);

        // The fight, the skill's unlock pop-up, a win with the rate-us window, the reward wheel and
        // the advertisement a skip past level 3 shows.
        tftest::pressPlay();
        LevelManager::gameState = GameState::Game;
        SkillUI::Instance->Change(true);
        frames(30);
        expectRulesKept("fight");
        SkillUI::Instance->blockWin->setActive(true);
        frames(2);
        expectRulesKept("skill pop-up");
        SkillUI::Instance->blockWin->setActive(false);
        dropEveryEnemy();
        ASSERT_TRUE(runUntil(240, [] { return LevelManager::Main->rateUs->activeInHierarchy(); }));
        expectRulesKept("rate us");
        MenuUI::Main->RateUs(0);
        ASSERT_TRUE(runUntil(60 * 6, [] { return claimShown(); }));
        expectRulesKept("reward");
        button("NoThanks")->onClick.invoke();
        ASSERT_TRUE(runUntil(10, [] { return AdsManager::showing() != AdsManager::Kind::None; }));
        frames(1);
        expectRulesKept("advertisement");
        AdsManager::CloseAd();

        // The revive offer and the failed level.
        relaunch();
        engine::Prefs::setInt("Lang", lang);
        startFight(0);
        dropOff(player());
        ASSERT_TRUE(runUntil(60, [] { return LevelManager::Main->receiveWindow->activeSelf(); }));
        expectRulesKept("revive offer");
        ASSERT_TRUE(runUntil(60 * 10, [] { return claimShown(); }));
        expectRulesKept("failed");

        // The first level's hints: how to play over the tap to start.
        relaunch();
        engine::Prefs::setInt("Lang", lang);
        openScene(0);
        MenuUI::Main->Play();
        frames(3);
        ASSERT_TRUE(MenuUI::Main->howToPlay->activeInHierarchy());
        expectRulesKept("how to play");

        // The debug level selector (--level-selector), with an entry for every level.
        relaunch();
        engine::Prefs::setInt("Lang", lang);
        engine::AppOptions::current().flags.insert("--level-selector");
        openScene(0);
        engine::AppOptions::current().flags.erase("--level-selector");
        ASSERT_TRUE(LevelManager::Main->selector->activeInHierarchy());
        ASSERT_TRUE(button("Entry"));
        expectRulesKept("level selector");
    }
}

// The versus screens on every shape, in both languages: the lobby with every kind of seat, a
// round of four touch players (their corner clusters apart from one another and from the
// buttons), the score between rounds with its REPLAY, the replay itself, and the result.
TEST_P(ScreenShapesTest, TheVersusScreensKeepToTheScreenTheSafeAreaAndTheSizeRulesInBothLanguages) {
    auto decided = [] {
        return VersusMatch::Main && VersusMatch::Main->phase() != VersusMatch::Phase::Ready &&
               VersusMatch::Main->phase() != VersusMatch::Phase::Fight;
    };
    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang ? "Russian" : "English");
        relaunch();
        engine::Prefs::deleteAll();
        engine::Prefs::setInt("Lang", lang);
        world().loadSceneNow(scenes::kVersusLobbyScene);
        frames(1);
        VersusLobby::Main->join({engine::SeatDevice::KeyboardLeft, 0});
        VersusLobby::Main->join({engine::SeatDevice::Gamepad, 2});
        VersusLobby::Main->cycleBot(2);
        VersusLobby::Main->joinByTouch(3);
        frames(2);
        expectRulesKept("versus lobby");
        VersusLobby::Main->leave(1);
        VersusLobby::Main->toggleTeams();
        frames(2);
        expectRulesKept("versus lobby, teams and an empty seat");

        VersusSetup setup;
        for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
            SeatSetup& s = setup.seats[static_cast<std::size_t>(seat)];
            s.taken = true;
            s.device = {engine::SeatDevice::Touch, 0};
        }
        setup.roundsToWin = 2;
        VersusSession::begin(setup);
        world().loadSceneNow(scenes::kVersusScene);
        frames(2);
        expectRulesKept("versus round start");
        ASSERT_TRUE(runUntil(200, [] { return VersusMatch::Main->phase() == VersusMatch::Phase::Fight; }));
        expectRulesKept("versus round of four touch players");
        for (int round = 0; round < 2; ++round) {
            for (int seat = 1; seat < VersusSetup::kSeats; ++seat)
                dropOff(*VersusMatch::Main->fighterIn(seat));
            ASSERT_TRUE(runUntil(120, decided));
            frames(2);
            expectRulesKept(round == 0 ? "versus score" : "versus result");
            if (round == 1) break;
            ASSERT_TRUE(button("Replay"));
            button("Replay")->onClick.invoke();
            frames(3);
            ASSERT_TRUE(VersusReplay::playing());
            expectRulesKept("versus replay");
            ASSERT_TRUE(
                runUntil(60 * 8, [] { return VersusMatch::Main->phase() == VersusMatch::Phase::Fight; }));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
