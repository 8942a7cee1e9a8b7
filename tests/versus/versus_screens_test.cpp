// The versus screens as players meet them: players join and leave the lobby from their devices,
// and the lobby, a round with four touch players, the score between rounds and the result keep
// the layout rules on every device shape: every control inside the safe area and at least 44
// points on a side, no two controls on top of each other (a touch player's cluster included),
// every text inside the screen and at least 11 points high.
#include "framework/meta/Stats.h"
#include "game/combat/FighterController.h"
#include "game/combat/Redirector.h"
#include "game/meta/MetaProgression.h"
#include "game/scenes/VersusLobbyScene.h"
#include "game/scenes/VersusScene.h"
#include "game/versus/VersusLobby.h"
#include "game/versus/VersusMatch.h"
#include "platform/app/DeviceEvents.h"
#include "platform/core/Screen.h"
#include "platform/input/DeviceEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenButton.h"
#include "platform/ui/Text.h"
#include "tests/support/game/GameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::DeviceEvent;
using engine::JoinDevice;
using engine::SeatDevice;

class VersusScreensTest : public tftest::GameSceneFixture<> {
  protected:
    void TearDown() override {
        engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::Screen::setDpi(0);
        engine::Screen::setSafeArea({0, 0, 0, 0});
        GameSceneFixture::TearDown();
    }
    void openLobby() {
        engine::World::current().loadSceneNow(scenes::kVersusLobbyScene);
        frames(2);
    }
    void press(DeviceEvent down, DeviceEvent up) {
        engine::applyDeviceEvents({down});
        frames(1);
        engine::applyDeviceEvents({up});
        frames(1);
    }
    static JoinDevice seated(int seat) {
        const SeatSetup& s = VersusLobby::Main->setup().seats[static_cast<std::size_t>(seat)];
        return s.taken && !s.bot ? s.device : JoinDevice{};
    }
};

TEST_F(VersusScreensTest, PlayersJoinAndLeaveTheLobbyFromTheirDevices) {
    openLobby();
    ASSERT_TRUE(VersusLobby::Main);
    const JoinDevice left{SeatDevice::KeyboardLeft, 0}, right{SeatDevice::KeyboardRight, 0},
        pad2{SeatDevice::Gamepad, 2};
    press(DeviceEvent::key(engine::Key::F, true), DeviceEvent::key(engine::Key::F, false));
    press(DeviceEvent::padButton(engine::GamepadButton::A, true, 2),
          DeviceEvent::padButton(engine::GamepadButton::A, false, 2));
    EXPECT_EQ(seated(0), left);
    EXPECT_EQ(seated(1), pad2);
    engine::Button* fight = button("Fight");
    ASSERT_NE(fight, nullptr);
    EXPECT_TRUE(fight->interactable);
    // The same device pressing again keeps its one seat.
    press(DeviceEvent::key(engine::Key::F, true), DeviceEvent::key(engine::Key::F, false));
    EXPECT_EQ(VersusLobby::Main->setup().fighters(), 2);
    // The left half leaves with its run key; the right half then takes the first free seat.
    press(DeviceEvent::key(engine::Key::G, true), DeviceEvent::key(engine::Key::G, false));
    EXPECT_EQ(seated(0), JoinDevice{});
    EXPECT_FALSE(fight->interactable) << "one fighter is no match";
    EXPECT_EQ(VersusLobby::Main->statusText(0), "PRESS PUNCH TO JOIN");
    press(DeviceEvent::key(engine::Key::K, true), DeviceEvent::key(engine::Key::K, false));
    EXPECT_EQ(seated(0), right);
    // The gamepad's stick to the right shows its player the next unlocked skin.
    const int skin = VersusLobby::Main->setup().seats[1].skin;
    press(DeviceEvent::padStick({1, 0}, 2), DeviceEvent::padStick({0, 0}, 2));
    if (VersusLobby::Main->skins.size() > 1) {
        EXPECT_NE(VersusLobby::Main->setup().seats[1].skin, skin);
    }
    // A bot in seat 3, and Enter starts the match with exactly these seats.
    VersusLobby::Main->cycleBot(2);
    EXPECT_EQ(VersusLobby::Main->statusText(2), "BOT EASY");
    press(DeviceEvent::key(engine::Key::Enter, true), DeviceEvent::key(engine::Key::Enter, false));
    frames(2);
    ASSERT_TRUE(VersusMatch::Main);
    EXPECT_EQ(VersusSession::setup->fighters(), 3);
    EXPECT_TRUE(VersusMatch::Main->fighterIn(0) && VersusMatch::Main->fighterIn(1) &&
                VersusMatch::Main->fighterIn(2));
    EXPECT_EQ(engine::PlayerInput::device(0), right);
    EXPECT_EQ(engine::PlayerInput::device(2).device, SeatDevice::Bot);
}

// Two thumbs on one screen, each in its own player's corner: each moves only its own player, also
// the one that is not the primary pointer.
TEST_F(VersusScreensTest, TouchPlayersEachDriveTheirOwnFighterFromTheirCorner) {
    engine::Screen::setSize(1920, 1080);
    VersusSetup setup;
    for (int seat = 0; seat < 2; ++seat) {
        SeatSetup& s = setup.seats[static_cast<std::size_t>(seat)];
        s.taken = true;
        s.device = {SeatDevice::Touch, 0};
    }
    VersusSession::begin(setup);
    engine::World::current().loadSceneNow(scenes::kVersusScene);
    ASSERT_TRUE(runUntil(200, [] { return VersusMatch::Main->phase() == VersusMatch::Phase::Fight; }));
    auto centre = [](const char* cluster, const char* part) {
        engine::GameObject* go = engine::GameObject::find(cluster);
        EXPECT_NE(go, nullptr) << cluster;
        engine::Vec2 c{0};
        if (!go) return c;
        for (engine::RectTransform* r : go->getComponentsInChildren<engine::RectTransform>()) {
            const bool isStick =
                std::string(part) == "stick" && r->gameObject().getComponent<engine::Joystick>();
            auto* b = r->gameObject().getComponent<engine::ScreenButton>();
            auto* label = b ? b->gameObject().getComponentInChildren<engine::Text>() : nullptr;
            if (isStick || (label && label->text == part)) {
                engine::ScreenRect rect = r->screenRect();
                c = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
            }
        }
        return c;
    };
    const engine::Vec2 stick = centre("Touch1", "stick"), punch = centre("Touch2", "PUNCH");
    EXPECT_LT(stick.x, 960.f) << "seat 1 plays from the left";
    EXPECT_GT(punch.x, 960.f) << "seat 2 plays from the right";
    Redirector& one = *VersusMatch::Main->fighterIn(0);
    Redirector& two = *VersusMatch::Main->fighterIn(1);
    const engine::Vec3 oneAt = one.bodyTransform()->position(), twoAt = two.bodyTransform()->position();
    // The first finger (the primary pointer) presses seat 2's PUNCH; the second takes seat 1's
    // stick and pushes it to the left, away from the first.
    engine::applyDeviceEvents({DeviceEvent::touch(1, punch, true)});
    frames(1);
    engine::applyDeviceEvents({DeviceEvent::touch(2, stick, true)});
    frames(1);
    engine::applyDeviceEvents({DeviceEvent::touch(2, stick - engine::Vec2(120, 0), true)});
    frames(3);
    engine::applyDeviceEvents({DeviceEvent::touch(1, punch, false)});
    bool twoAttacked = false, oneAttacked = false;
    for (int f = 0; f < 40; ++f) {
        frames(1);
        twoAttacked = twoAttacked || two.fighterController->isAttacking;
        oneAttacked = oneAttacked || one.fighterController->isAttacking;
    }
    engine::applyDeviceEvents({DeviceEvent::touch(2, stick, false)});
    frames(1);
    const engine::Vec3 oneMoved = one.bodyTransform()->position() - oneAt;
    const engine::Vec3 twoMoved = two.bodyTransform()->position() - twoAt;
    EXPECT_LT(oneMoved.x, -0.3f) << "seat 1 walked (" << oneMoved.x << ", " << oneMoved.z << ")";
    EXPECT_LT(glm::length(engine::Vec2(twoMoved.x, twoMoved.z)), 0.2f) << "seat 2 stood";
    EXPECT_TRUE(twoAttacked);
    EXPECT_FALSE(oneAttacked);
}

// The stats count every match played to its end, and the wins of players (not bots).
TEST_F(VersusScreensTest, TheStatsCountMatchesAndThePlayersWins) {
    auto playOne = [&](bool winnerIsBot) {
        VersusSetup setup;
        for (int seat = 0; seat < 2; ++seat) {
            SeatSetup& s = setup.seats[static_cast<std::size_t>(seat)];
            s.taken = true;
            s.bot = seat == 0 && winnerIsBot;
            s.device = {SeatDevice::KeyboardRight, 0};
        }
        setup.roundsToWin = 1;
        VersusSession::begin(setup);
        engine::World::current().loadSceneNow(scenes::kVersusScene);
        ASSERT_TRUE(runUntil(200, [] { return VersusMatch::Main->phase() == VersusMatch::Phase::Fight; }));
        dropOff(*VersusMatch::Main->fighterIn(1));
        ASSERT_TRUE(runUntil(120, [] { return VersusSession::score->over(); }));
        EXPECT_EQ(VersusSession::score->matchWinner, 0);
    };
    auto stat = [](const char* key) {
        Vornkit::FStatsPtr stats = Vornkit::Stats::Load(meta::MetaProgression::kStatsKey);
        return stats ? stats->GetFloat(key) : -1.f;
    };
    playOne(false);
    EXPECT_EQ(stat(meta::stat::kVersusMatches), 1.f);
    EXPECT_EQ(stat(meta::stat::kVersusWins), 1.f);
    playOne(true);
    EXPECT_EQ(stat(meta::stat::kVersusMatches), 2.f);
    EXPECT_EQ(stat(meta::stat::kVersusWins), 1.f) << "a bot's win is no player's";
}

struct Shape {
    const char* name;
    int width, height;
    float dpi;
    engine::ScreenRect safe; // empty: the whole screen
};

struct Control {
    std::string name;
    engine::ScreenRect rect;
};

std::string path(engine::GameObject& go) {
    engine::Transform* p = go.transform().parent();
    return p ? path(p->gameObject()) + "/" + go.name() : go.name();
}

bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
           b.y < a.y + a.height - 0.5f;
}

// Every rule of the screens for what is on screen now.
void expectLayoutRules(const Shape& shape, const std::string& screen) {
    const float point = std::max(1.f, shape.dpi / 160.f);
    const engine::ScreenRect safe = engine::Screen::safeArea();
    std::vector<Control> controls;
    engine::World::current().forEachObject([&](engine::GameObject& go) {
        if (!go.activeInHierarchy()) return;
        auto* rect = go.getComponent<engine::RectTransform>();
        if (!rect) return;
        const engine::ScreenRect r = rect->screenRect();
        const bool control = go.getComponent<engine::Button>() || go.getComponent<engine::ScreenButton>() ||
                             go.getComponent<engine::Joystick>();
        const std::string where = screen + " on " + shape.name + ": " + path(go);
        if (control) {
            controls.push_back({path(go), r});
            EXPECT_GE(std::min(r.width, r.height), 44.f * point - 0.5f) << where << " is too small";
            EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f &&
                        r.x + r.width <= safe.x + safe.width + 0.5f &&
                        r.y + r.height <= safe.y + safe.height + 0.5f)
                << where << " leaves the safe area";
        }
        auto* text = go.getComponent<engine::Text>();
        if (!text || text->text.empty() || rect->gameObject().name() == "Seat")
            return; // seat numbers follow heads
        EXPECT_GE(r.height, 11.f * point) << where << " '" << text->text << "' is too small to read";
        const auto width = static_cast<float>(engine::Screen::width());
        const auto height = static_cast<float>(engine::Screen::height());
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= width + 0.5f &&
                    r.y + r.height <= height + 0.5f)
            << where << " '" << text->text << "' leaves the screen";
    });
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            // A control's own parts (a stick's handle) lie on it.
            if (controls[j].name.rfind(controls[i].name + "/", 0) == 0 ||
                controls[i].name.rfind(controls[j].name + "/", 0) == 0)
                continue;
            EXPECT_FALSE(overlap(controls[i].rect, controls[j].rect))
                << screen << " on " << shape.name << ": " << controls[i].name << " and " << controls[j].name;
        }
}

TEST_F(VersusScreensTest, LobbyRoundScoreAndResultKeepTheLayoutRulesOnEveryDeviceShape) {
    const Shape shapes[] = {
        {"phone, landscape", 1920, 1080, 420, {}},
        {"phone with a notch, landscape", 2532, 1170, 460, {132, 63, 2268, 1107}},
        {"tablet, landscape", 2048, 1536, 264, {}},
        {"phone, portrait", 1080, 1920, 420, {}},
        {"tablet, portrait", 1536, 2048, 264, {}},
    };
    for (const Shape& shape : shapes) {
        // Each part starts as a launch on the device would.
        auto launchOn = [&] {
            relaunch();
            engine::Screen::setSize(shape.width, shape.height);
            engine::Screen::setDpi(shape.dpi);
            engine::Screen::setSafeArea(
                shape.safe.width > 0 ? shape.safe
                                     : engine::ScreenRect{0, 0, float(shape.width), float(shape.height)});
        };
        launchOn();
        openLobby();
        // Every kind of seat: a keyboard player, a bot, a touch player and an empty seat, teams on.
        VersusLobby::Main->join({SeatDevice::KeyboardLeft, 0});
        VersusLobby::Main->cycleBot(1);
        VersusLobby::Main->joinByTouch(2);
        VersusLobby::Main->toggleTeams();
        frames(1);
        expectLayoutRules(shape, "the lobby");

        const bool landscape = shape.width > shape.height;
        for (int roundsToWin : {3, 1}) {
            VersusSetup setup;
            for (int seat = 0; seat < 4; ++seat) {
                SeatSetup& s = setup.seats[static_cast<std::size_t>(seat)];
                s.taken = true;
                // Four thumbs share a landscape screen; on a portrait one the players sit at keys.
                s.device =
                    landscape ? JoinDevice{SeatDevice::Touch, 0} : JoinDevice{SeatDevice::KeyboardLeft, 0};
            }
            setup.roundsToWin = roundsToWin;
            launchOn();
            VersusSession::begin(setup);
            engine::World::current().loadSceneNow(scenes::kVersusScene);
            ASSERT_TRUE(
                runUntil(200, [] { return VersusMatch::Main->phase() == VersusMatch::Phase::Fight; }));
            if (roundsToWin == 3)
                expectLayoutRules(shape, landscape ? "a round of four touch players" : "a round");
            for (int seat = 1; seat < 4; ++seat)
                dropOff(*VersusMatch::Main->fighterIn(seat));
            ASSERT_TRUE(
                runUntil(120, [] { return VersusMatch::Main->phase() != VersusMatch::Phase::Fight; }));
            frames(1);
            expectLayoutRules(shape, roundsToWin == 3 ? "the score" : "the result");
        }
    }
}

} // namespace
