/*
 * Builds the lobby where players take seats before a versus match. The builder creates a camera
 * and a canvas, places title, seat panels and buttons by a stored layout, and hands pointers to
 * them to one VersusLobby component, which runs the screen from then on. That component also
 * receives the scene names to go on to or back to, and the skins the player may pick. Registration
 * has to happen before the scene can be loaded by its name.
 */
#include "game/scenes/VersusLobbyScene.h"

#include "framework/ui/Locale.h"
#include "framework/ui/UISafeArea.h"
#include "game/menu/MenuUI.h"
#include "game/menu/SkinLibrary.h"
#include "game/scenes/FightCharacters.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/VersusScene.h"
#include "game/scenes/VersusWidgets.h"
#include "game/versus/VersusLobby.h"
#include "game/versus/VersusMarker.h"
#include "game/versus/VersusTexts.h"
#include "platform/assets/UiLayout.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace scenes {

namespace {

using engine::Color;

const Color kGreen{0.2f, 0.7f, 0.3f, 1}, kGrey{0.35f, 0.35f, 0.42f, 1}, kBlue{0.25f, 0.45f, 0.85f, 1};

// One seat's panel between the title and the buttons, placed by the lobby's layout: the four side
// by side on a landscape screen, two above two on a portrait one; their insides alike.
VersusLobby::SeatView seatPanel(engine::Transform& root, const engine::UiLayout& L, int seat) {
    // The holder uses a key of its own, "Seat1" for seat 0, while everything inside uses the
    // shared "Seat/..." keys. Moving one seat is thus a change to its own entry, and a change to
    // an inner entry reaches all the panels.
    engine::GameObject& holder = versusArea(root, L, "Seat" + std::to_string(seat + 1));
    engine::GameObject& panelGo = versusArea(holder.transform(), L, "Seat/Panel");
    VersusLobby::SeatView v;
    auto& panel = panelGo.addComponent<engine::Image>();
    Color c = VersusMarker::seatColor(seat);
    // The background is the seat's colour at 60 percent brightness and partly see-through, while
    // the title keeps the full colour and stands out against it.
    panel.color = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 0.6f};
    panel.cornerRadius = 30;
    panel.raycastTarget = false;
    v.panel = &panel;
    engine::Transform& p = panelGo.transform();
    versusText(p, L, "Seat/Title", "P" + std::to_string(seat + 1)).color = c;
    v.status = &versusText(p, L, "Seat/Status", std::string());
    // The skin between its arrows; JOIN or TEAM and BOT along the bottom.
    v.skin = &versusText(p, L, "Seat/Skin", std::string());
    v.skinLeft = &versusButton(p, L, "Seat/SkinLeft", "<", kGrey);
    v.skinRight = &versusButton(p, L, "Seat/SkinRight", ">", kGrey);
    v.join = &versusButton(p, L, "Seat/Join", versus_text::kJoin, kGreen);
    v.team = &versusButton(p, L, "Seat/Team", versus_text::kTeam, kBlue);
    v.bot = &versusButton(p, L, "Seat/Bot", versus_text::kBot, kGrey);
    return v;
}

} // namespace

void buildVersusLobbyScene() {
    if (!fightContentLoaded()) {
        // Quits with exit code 1 before any object is made or the awake batch is begun, so the
        // begin and end calls below stay paired.
        engine::World::current().requestQuit(1);
        return;
    }
    engine::World& world = engine::World::current();
    world.beginAwakeBatch();
    engine::GameObject& camGo = engine::GameObject::create("Main Camera");
    camGo.setTag("MainCamera");
    camGo.addComponent<engine::Camera>().backgroundColor = {0.16f, 0.18f, 0.3f, 1};

    const engine::UiLayout L = engine::UiLayout::load("versusLobby").value_or(engine::UiLayout{});
    engine::GameObject& canvasGo = engine::GameObject::create("VersusLobbyCanvas");
    canvasGo.addComponent<engine::RectTransform>();
    canvasGo.addComponent<engine::Canvas>();
    canvasGo.addComponent<Vornkit::Locale>().InitNow(); // the player's language from the first frame
    engine::Transform& root = Vornkit::UISafeArea::panel(canvasGo.transform());
    root.gameObject().setName("Lobby");
    versusText(root, L, "Title", menu_text::kVersus);
    auto& lobby = root.gameObject().addComponent<VersusLobby>();
    lobby.matchScene = kVersusScene;
    lobby.backScene = kGameScene;
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat)
        lobby.views[static_cast<std::size_t>(seat)] = seatPanel(root, L, seat);
    lobby.back = &versusButton(root, L, "Back", versus_text::kBack, kGrey);
    lobby.teams = &versusButton(root, L, "Teams", std::string(), kBlue);
    // The button is made with an empty caption; its text is found among the children and kept, so
    // that the lobby can write the current state on it.
    lobby.teamsLabel = lobby.teams->gameObject().getComponentInChildren<engine::Text>();
    lobby.fight = &versusButton(root, L, "Fight", versus_text::kFight, kGreen);
    const auto& skins = SkinLibrary::skins();
    // The names cover every library slot, an empty string standing for a missing skin, so that a
    // skin's number is also its index there. The second list holds the numbers of the unlocked
    // skins alone: with four skins of which 0 and 2 are unlocked, there are four names but the
    // list reads 0, 2.
    for (std::size_t i = 0; i < skins.size(); ++i) {
        lobby.skinNames.push_back(skins[i] ? skins[i]->name : std::string());
        if (MenuUI::skinUnlocked(static_cast<int>(i))) lobby.skins.push_back(static_cast<int>(i));
    }
    world.endAwakeBatch();
}

// Ties the scene's name and build index to the builder, which runs when the scene is loaded and
// not here.
void registerVersusLobbyScene() {
    engine::World::current().registerScene(kVersusLobbyScene, kVersusLobbyBuildIndex, buildVersusLobbyScene);
}

} // namespace scenes
