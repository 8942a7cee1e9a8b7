#include "game/scenes/VersusLobbyScene.h"

#include "game/menu/MenuUI.h"
#include "game/menu/SkinLibrary.h"
#include "game/scenes/FightCharacters.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/VersusScene.h"
#include "game/scenes/VersusWidgets.h"
#include "game/versus/VersusLobby.h"
#include "game/versus/VersusMarker.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeAreaFit.h"
#include "platform/ui/Text.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Vec2;

const Color kGreen{0.2f, 0.7f, 0.3f, 1}, kGrey{0.35f, 0.35f, 0.42f, 1}, kBlue{0.25f, 0.45f, 0.85f, 1};

// One seat's panel between the title and the buttons: the four side by side on a wide screen,
// two above two on a portrait or a squarer one (a tablet).
VersusLobby::SeatView seatPanel(engine::Transform& root, int seat, bool wide) {
    Vec2 min, max;
    if (wide) {
        min = {0.25f * static_cast<float>(seat), 0.14f};
        max = {min.x + 0.25f, 0.86f};
    } else {
        min = {seat % 2 == 0 ? 0.f : 0.5f, seat < 2 ? 0.5f : 0.13f};
        max = {min.x + 0.5f, seat < 2 ? 0.88f : 0.5f};
    }
    engine::GameObject& holder = versusArea(root, "Seat" + std::to_string(seat + 1), min, max);
    engine::GameObject& panelGo = versusArea(holder.transform(), "Panel", {0, 0}, {1, 1}, {0, 0}, {-24, -24});
    VersusLobby::SeatView v;
    auto& panel = panelGo.addComponent<engine::Image>();
    Color c = VersusMarker::seatColor(seat);
    panel.color = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 0.6f};
    panel.cornerRadius = 30;
    panel.raycastTarget = false;
    v.panel = &panel;
    engine::Transform& p = panelGo.transform();
    versusText(p, "Title", "P" + std::to_string(seat + 1), {0.5f, 1.f}, {0, -55}, {300, 90}, 68).color = c;
    v.status = &versusText(p, "Status", "", {0.5f, 1.f}, {0, -125}, {420, 50}, 36);
    // The skin between its arrows; JOIN or TEAM and BOT along the bottom.
    v.skin = &versusText(p, "Skin", "", {0.5f, 0.5f}, {0, 0}, {150, 60}, 34);
    v.skinLeft = &versusButton(p, "SkinLeft", "<", {0.5f, 0.5f}, {-145, 0}, {130, 130}, kGrey);
    v.skinRight = &versusButton(p, "SkinRight", ">", {0.5f, 0.5f}, {145, 0}, {130, 130}, kGrey);
    v.join = &versusButton(p, "Join", "JOIN", {0.5f, 0.f}, {-105, 78}, {190, 130}, kGreen);
    v.team = &versusButton(p, "Team", "TEAM", {0.5f, 0.f}, {-105, 78}, {190, 130}, kBlue);
    v.bot = &versusButton(p, "Bot", "BOT", {0.5f, 0.f}, {105, 78}, {190, 130}, kGrey);
    return v;
}

} // namespace

void buildVersusLobbyScene() {
    if (!fightContentLoaded()) {
        engine::World::current().requestQuit(1);
        return;
    }
    engine::World& world = engine::World::current();
    world.beginAwakeBatch();
    engine::GameObject& camGo = engine::GameObject::create("Main Camera");
    camGo.setTag("MainCamera");
    camGo.addComponent<engine::Camera>().backgroundColor = {0.16f, 0.18f, 0.3f, 1};

    engine::GameObject& canvasGo = engine::GameObject::create("VersusLobbyCanvas");
    canvasGo.addComponent<engine::Canvas>();
    engine::GameObject& rootGo = versusArea(canvasGo.transform(), "Lobby", {0, 0}, {1, 1});
    rootGo.addComponent<engine::SafeAreaFit>();
    engine::Transform& root = rootGo.transform();
    versusText(root, "Title", "VERSUS", {0.5f, 1.f}, {0, -90}, {700, 120}, 96);
    auto& lobby = rootGo.addComponent<VersusLobby>();
    lobby.matchScene = kVersusScene;
    lobby.backScene = kGameScene;
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat)
        lobby.views[static_cast<std::size_t>(seat)] = seatPanel(
            root, seat, engine::Screen::width() >= 1.6f * static_cast<float>(engine::Screen::height()));
    lobby.back = &versusButton(root, "Back", "BACK", {0.f, 0.f}, {150, 90}, {240, 130}, kGrey);
    lobby.teams = &versusButton(root, "Teams", "", {0.5f, 0.f}, {0, 90}, {340, 130}, kBlue);
    lobby.teamsLabel = lobby.teams->gameObject().getComponentInChildren<engine::Text>();
    lobby.fight = &versusButton(root, "Fight", "FIGHT!", {1.f, 0.f}, {-170, 90}, {280, 130}, kGreen);
    const auto& skins = SkinLibrary::skins();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        lobby.skinNames.push_back(skins[i] ? skins[i]->name : std::string());
        if (MenuUI::skinUnlocked(static_cast<int>(i))) lobby.skins.push_back(static_cast<int>(i));
    }
    world.endAwakeBatch();
}

void registerVersusLobbyScene() {
    engine::World::current().registerScene(kVersusLobbyScene, kVersusLobbyBuildIndex, buildVersusLobbyScene);
}

} // namespace scenes
