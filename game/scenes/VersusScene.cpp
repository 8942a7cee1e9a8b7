/*
 * Builds one round of a versus match and, when asked on the command line, starts the program
 * straight into one. The builder reads the setup, score and seed from VersusSession, picks an
 * arena, then makes camera, match, HUD and fighters in that order, because each later step needs
 * objects from the earlier ones. Per taken seat it makes a fighter with its skin, skill and
 * marker, and either a player's input device or a bot. Rounds and rematches come back through the
 * same builder by loading the scene again, so what must survive between them lives in
 * VersusSession.
 */
#include "game/scenes/VersusScene.h"

#include "game/scenes/VersusLobbyScene.h"
#include "game/scenes/VersusSkillSetup.h"
#include "game/scenes/VersusWidgets.h"

#include "framework/ui/Locale.h"
#include "framework/ui/UISafeArea.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/flow/ArenaLook.h"
#include "game/flow/GameContent.h"
#include "game/flow/GameInstance.h"
#include "game/menu/GameMusic.h"
#include "game/menu/MenuUI.h"
#include "game/menu/NewSkinChanger.h"
#include "game/menu/SkinDressing.h"
#include "game/scenes/FightArena.h"
#include "game/scenes/FightCharacters.h"
#include "game/versus/VersusBot.h"
#include "game/versus/VersusCamera.h"
#include "game/versus/VersusHud.h"
#include "game/versus/VersusMarker.h"
#include "game/versus/VersusMatch.h"
#include "game/versus/VersusReplay.h"
#include "game/versus/VersusTexts.h"
#include "game/versus/VersusTouchCluster.h"
#include "platform/app/CommandLine.h"
#include "platform/assets/UiLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/PlayerInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenButton.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <cmath>

namespace scenes {

namespace {

// The devices of the seats the command line gives to players, in order.
const engine::JoinDevice kCommandLineDevices[] = {{engine::SeatDevice::KeyboardLeft, 0},
                                                  {engine::SeatDevice::KeyboardRight, 0},
                                                  {engine::SeatDevice::Gamepad, 1},
                                                  {engine::SeatDevice::Gamepad, 2}};

// An absent option counts as success and leaves `out` as it was, so the caller's initial value is
// the default. On failure the error text is filled in, and `out` may already hold the rejected
// number.
bool readCount(const engine::AppOptions& options, const char* name, int min, int max, int& out,
               std::string& error) {
    auto it = options.values.find(name);
    if (it == options.values.end()) return true;
    const std::string& text = it->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be a number: "3x" parses as 3 but stops before the x and is refused.
    // Empty text and numbers too large for an int are caught through the error code.
    if (ec != std::errc() || end != text.data() + text.size() || out < min || out > max) {
        error = std::string(name) + " needs a number from " + std::to_string(min) + " to " +
                std::to_string(max) + ", got '" + text + "'";
        return false;
    }
    return true;
}

// Where seat `seat` of `count` starts: round the arena's middle, facing it.
engine::Vec3 startPoint(engine::Vec3 centre, int seat, float radius, float& yaw) {
    // The seats are a quarter turn apart, starting on the diagonal. Seat 0 stands at 45 degrees,
    // which with a radius of 1.9 is about 1.34 along both x and z, and turning by a further 180
    // gives it a yaw of 225, towards the middle. The height is 0 and does not come from `centre`.
    const float angle = 45.f + 90.f * static_cast<float>(seat);
    const float a = angle * engine::math::kDeg2Rad;
    yaw = angle + 180.f;
    return {centre.x + std::sin(a) * radius, 0.f, centre.z + std::cos(a) * radius};
}

// A thin flat disc in the seat's colour, made without a parent, so it does not tilt or jump with
// the fighter. VersusMarker gets the pointer to it.
engine::GameObject& floorRing(int seat) {
    engine::GameObject& go = engine::GameObject::create("Marker " + std::to_string(seat + 1));
    auto& r = go.addComponent<engine::MeshRenderer>();
    r.mesh = engine::Mesh::cylinder(0.38f, 0.02f, 32);
    r.setSharedMaterial(engine::Material::toon(VersusMarker::seatColor(seat), 0.f));
    return go;
}

// A touch player's stick and buttons in the seat's corner, as the round's layout places them:
// seats 1 and 2 at the bottom, 3 and 4 at the top, odd seats on the left.
void buildTouchCluster(engine::Transform& canvas, const engine::UiLayout& L, int seat) {
    const std::string name = "Touch" + std::to_string(seat + 1);
    engine::GameObject& holder = versusArea(canvas, L, name);
    auto& cluster = holder.addComponent<VersusTouchCluster>();
    cluster.seat = seat;
    // The create calls need one size up front, and the width from the portrait entry is used even
    // on a landscape screen; 130 stands in when the layout lacks the key. The place call
    // afterwards positions the control by the layout.
    auto sizeOf = [&](const std::string& key) {
        const engine::UiElementDef* e = L.find(key);
        return e ? e->portrait.size.x : 130.f;
    };
    engine::Joystick& stick = engine::Joystick::create(holder.transform(), {0, 0}, sizeOf(name + "/Stick"));
    // Keyboard seats can play in the same match, so this stick is detached from the keys.
    stick.followsKeys = false;
    stick.gameObject().setName("Stick");
    L.place(*stick.getComponent<engine::RectTransform>(), name + "/Stick");
    cluster.stick = &stick;
    // One row per button: its layout key, its caption and the cluster field it is stored in. The
    // pointer to the field lets a single loop body fill three differently named members.
    struct Key {
        const char* part;
        menu_text::Sid caption;
        engine::Ref<engine::ScreenButton>* slot;
    };
    for (const Key& k :
         {Key{"Punch", menu_text::kPunch, &cluster.punch}, Key{"Run", menu_text::kRun, &cluster.run},
          Key{"Skill", versus_text::kSkill, &cluster.skill}}) {
        const std::string key = name + "/" + k.part;
        engine::ScreenButton& b =
            engine::ScreenButton::create(holder.transform(), "", "", {0, 0}, sizeOf(key));
        b.gameObject().setName(k.part);
        L.place(*b.getComponent<engine::RectTransform>(), key);
        if (auto* caption = b.gameObject().getComponentInChildren<engine::Text>()) {
            // A size of zero or less in the layout leaves the caption at the size the button came
            // with.
            if (L.fontSize(key) > 0) caption->fontSize = L.fontSize(key);
            menu_text::bind(*caption, k.caption);
        }
        *k.slot = &b;
    }
}

// The seats' fighters, dressed in their skins and outlined in their colours, with their marks.
void buildFighters(VersusMatch& match, engine::Vec3 centre, const Tuning& tuning, const FightEffects& effects,
                   engine::Transform& labels, const engine::UiLayout& L, engine::Camera& camera) {
    const VersusSetup& setup = VersusSession::setup;
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
        const SeatSetup& s = setup.seats[static_cast<std::size_t>(seat)];
        // Empty seats are skipped without closing the gap, so match.fighters is indexed by seat
        // number and can have holes.
        if (!s.taken) continue;
        float yaw = 0;
        engine::Vec3 at = startPoint(centre, seat, 1.9f, yaw);
        Redirector& red = createVersusFighter(seat, at, yaw, effects, tuning.fighter);
        NewSkinChanger& look = addSkinChanger(fighterParts(red.gameObject()), SkinRole::Other);
        look.SwitchSkin(s.skin);
        // The remainder keeps the slot inside the table, which must not be empty. With four
        // materials, seats 0 to 2 would use slots 1 to 3 and seat 3 would wrap to slot 0. The
        // colour is written before Outline is called, so that the outline is set up with it.
        red.outlineMaterials[static_cast<std::size_t>(seat + 1) % red.outlineMaterials.size()] =
            VersusMarker::seatColor(seat);
        red.Outline(seat + 1);
        match.fighters[static_cast<std::size_t>(seat)] = &red;

        auto& marker = red.gameObject().addComponent<VersusMarker>();
        marker.seat = seat;
        marker.fighter = &red;
        marker.ring = &floorRing(seat);
        // The caller passes the top of the floor as centre.y. The extra 0.02 lifts the ring just
        // clear of that surface, where the two would otherwise flicker through each other.
        marker.floorHeight = centre.y + 0.02f;
        marker.camera = &camera;
        // The seats share one layout element for the number; the colour, the text and the marker
        // that holds it tell them apart.
        engine::Text& number = versusText(labels, L, "SeatNumber", "P" + std::to_string(seat + 1));
        number.gameObject().setName("Seat");
        number.color = VersusMarker::seatColor(seat);
        marker.label = number.gameObject().getComponent<engine::RectTransform>();
        addVersusSkill(red, look, seat, s.skin, effects, number.transform(), L);

        // A player's seat is tied to its device and is then finished, with on-screen controls
        // added for touch alone. The lines after this block concern bots.
        if (!s.bot) {
            engine::PlayerInput::assign(seat, s.device);
            if (s.device.device == engine::SeatDevice::Touch) buildTouchCluster(labels, L, seat);
            continue;
        }
        // The bot lives on an object of its own and reaches the fighter through the controller it
        // is given, so the fighter itself is built the same for players and bots.
        auto& bot = engine::GameObject::create("Bot " + std::to_string(seat + 1)).addComponent<VersusBot>();
        bot.seat = seat;
        bot.level = s.level;
        bot.fighter = red.fighterController;
        bot.floorMask = floorMask();
        bot.arenaCentre = centre;
        // The seat gets the bot device, so its input does not come from a keyboard, pad or touch
        // left over from an earlier assignment.
        engine::PlayerInput::assign(seat, {engine::SeatDevice::Bot, 0});
    }
}

// The round's words and buttons, inside the safe area; returns the layer the seat marks and the
// touch players' clusters go on.
engine::Transform& buildHud(const engine::UiLayout& L) {
    engine::GameObject& canvasGo = engine::GameObject::create("VersusCanvas");
    canvasGo.addComponent<engine::RectTransform>();
    canvasGo.addComponent<engine::Canvas>();
    canvasGo.addComponent<Vornkit::Locale>().InitNow(); // the player's language from the first frame
    engine::Transform& root = Vornkit::UISafeArea::panel(canvasGo.transform());
    // Made before the other children of the panel, so the seat marks and touch controls come
    // earlier in the tree than the score, the banner and the result buttons.
    engine::GameObject& labelsGo = engine::GameObject::create("SeatLabels", &root);
    labelsGo.addComponent<engine::RectTransform>().stretchToParent();
    auto& hud = canvasGo.addComponent<VersusHud>();
    hud.score = &versusText(root, L, "Score", std::string());
    hud.banner = &versusText(root, L, "Banner", std::string());
    engine::Text& hint = versusText(root, L, "SkipHint", versus_text::kSkipHint);
    hud.skipHint = &hint.gameObject();
    hint.gameObject().setActive(false);
    engine::GameObject& result = engine::GameObject::create("Result", &root);
    result.addComponent<engine::RectTransform>().stretchToParent();
    const engine::Color green{0.2f, 0.7f, 0.3f, 1};
    versusButton(result.transform(), L, "Rematch", versus_text::kRematch, green).onClick.subscribe([] {
        // The session is begun again with the setup it already holds, so seats, skins and teams
        // carry over into the new match. The fresh seed has to be set before the scene loads,
        // because the builder reads it to choose the arena.
        VersusSession::begin(VersusSession::setup);
        VersusSession::seed = engine::Random::bits();
        engine::World::current().loadScene(kVersusScene);
    });
    versusButton(result.transform(), L, "Lobby", versus_text::kLobby, green).onClick.subscribe([] {
        engine::World::current().loadScene(kVersusLobbyScene);
    });
    hud.resultButtons = &result;
    // The two buttons share this parent, so VersusHud can show or hide them with one switch.
    result.setActive(false);
    engine::Button& replay = versusButton(root, L, "Replay", versus_text::kReplay, {0.25f, 0.45f, 0.85f, 1});
    replay.onClick.subscribe([] { VersusReplay::play(kVersusScene); });
    hud.replayButton = &replay.gameObject();
    replay.gameObject().setActive(false);
    return labelsGo.transform();
}

} // namespace

// False has two meanings. With an empty error there was no --versus option; with a text in it an
// option was wrong, and registerVersusScene relies on that difference. `setup` stays untouched
// until the numbers and the bot level have been accepted.
bool versusFromCommandLine(VersusSetup& setup, std::string& error) {
    const engine::AppOptions& options = engine::AppOptions::current();
    if (!options.values.count("--versus")) return false;
    int fighters = 2, bots = 0;
    if (!readCount(options, "--versus", VersusSetup::kMinFighters, VersusSetup::kSeats, fighters, error))
        return false;
    // Read after the number of fighters because that number is its upper limit. Equal counts are
    // allowed and give a match of bots alone.
    if (!readCount(options, "--bots", 0, fighters, bots, error)) return false;
    int rounds = 3;
    if (!readCount(options, "--rounds", 1, 9, rounds, error)) return false;
    BotLevel level = BotLevel::Normal;
    if (auto it = options.values.find("--bot-level");
        it != options.values.end() && !parseBotLevel(it->second, level)) {
        error = "--bot-level needs easy, normal or hard, got '" + it->second + "'";
        return false;
    }
    setup = VersusSetup{};
    setup.teams = options.has("--teams");
    setup.roundsToWin = rounds;
    for (int seat = 0; seat < fighters; ++seat) {
        SeatSetup& s = setup.seats[static_cast<std::size_t>(seat)];
        s.taken = true;
        // Bots take the last seats. With four fighters and one bot the limit is 3, so seats 0 to 2
        // are players and seat 3 is the bot.
        s.bot = seat >= fighters - bots;
        // Since players fill the seats from 0 up, the seat number is also the player's place in
        // the device table.
        if (!s.bot) s.device = kCommandLineDevices[seat];
        s.level = level;
        s.skin = MenuUI::skinUnlocked(seat) ? seat : 0; // a fresh player has the first skin only
        // Teams alternate, so seats 0 and 2 face seats 1 and 3. The value is filled in even when
        // --teams is absent.
        s.team = seat % 2;
    }
    if (setup.teams && !setup.playable()) {
        error = "--teams needs four fighters";
        return false;
    }
    return true;
}

void buildVersusScene() {
    if (!fightContentLoaded()) {
        engine::World::current().requestQuit(1); // the content error has been logged
        return;
    }
    // Covers the scene being loaded without a match having been set up first, for which there
    // would be no fighters to build.
    if (!VersusSession::setup->playable()) {
        engine::log::error("versus: no match set up");
        engine::World::current().requestQuit(1);
        return;
    }
    VersusReplay::beginRound(); // before anything of the round is drawn or built
    const Tuning& tuning = GameContent::tuning();
    // The choice takes the round number and the session's seed, so it can differ from round to
    // round while the seed stays fixed for the match.
    const LevelDef* arena = VersusArenas::forRound(VersusSession::score->round, VersusSession::seed);
    if (!arena) {
        engine::log::error("versus: no level to play on");
        engine::World::current().requestQuit(1);
        return;
    }
    setUpFightLayers();
    startRoundSkills();
    HitControllerUnit::pushScale = tuning.fighter.pushScale;
    engine::World& world = engine::World::current();
    // The early returns all lie above this call, so the batch begun here is ended at the bottom of
    // the function. A new early exit belongs above it too.
    world.beginAwakeBatch();
    const FightEffects effects = fightEffects();
    ArenaLook& look = buildVersusArena(*arena, tuning, effects);
    const engine::Vec3 centre = arena->isLarge ? tuning.arena.largeCentre : tuning.arena.midCentre;
    // The arena's centre is the middle of its slab, so half the thickness is added to reach the
    // surface: a centre at -0.5 and a thickness of 1 give a floor at 0.
    const float floorTop =
        centre.y + (arena->isLarge ? tuning.arena.largeSize.y : tuning.arena.midSize.y) * 0.5f;

    engine::GameObject& camGo = engine::GameObject::create("Main Camera");
    camGo.setTag("MainCamera");
    auto& camera = camGo.addComponent<engine::Camera>();
    camera.fieldOfView = 50.f;
    // The arena is built before there is a camera, so its look gets the pointer afterwards.
    look.camera = &camera;

    engine::GameObject& matchGo = engine::GameObject::create("VersusMatch");
    VersusMatch& match = matchGo.addComponent<VersusMatch>();
    match.sceneName = kVersusScene;
    match.floorMask = floorMask();
    const engine::UiLayout layout = engine::UiLayout::load("versus").value_or(engine::UiLayout{});
    // The HUD has to come before the fighters, whose numbers and touch controls are put on the
    // layer it returns.
    engine::Transform& labels = buildHud(layout);
    buildFighters(match, {centre.x, floorTop, centre.z}, tuning, effects, labels, layout, camera);

    auto& follow = camGo.addComponent<VersusCamera>();
    follow.camera = &camera;
    // The loops add the floor's four corners at surface height. With half sizes of 5 and 4 these
    // lie 5 to either side in x and 4 in z, which gives the camera the extent of the arena.
    const engine::Vec3 half = (arena->isLarge ? tuning.arena.largeSize : tuning.arena.midSize) * 0.5f;
    for (float x : {-half.x, half.x})
        for (float z : {-half.z, half.z})
            follow.arenaPoints.push_back({centre.x + x, floorTop, centre.z + z});
    createGameSound();
    // The stored round counts from 0, and the log shows it counted from 1.
    engine::log::info("versus: round " + std::to_string(VersusSession::score->round + 1) + " on " +
                      arena->name);
    world.endAwakeBatch();
}

// The scene is registered in any case; the command line then decides whether the program goes
// straight to it.
void registerVersusScene() {
    engine::World::current().registerScene(kVersusScene, kVersusBuildIndex, buildVersusScene);
    VersusSetup setup;
    std::string error;
    if (versusFromCommandLine(setup, error)) {
        VersusSession::begin(setup);
        // Takes the seed the random generator is already running on, whereas a rematch draws new
        // bits.
        VersusSession::seed = engine::Random::currentSeed();
        // Headless, the run ends with the match; a replay ends where its recording does (a windowed
        // run goes on past the match: its REPLAY, REMATCH, ...).
        const engine::AppOptions& options = engine::AppOptions::current();
        VersusSession::quitAfterMatch = options.headless && options.replay.empty();
        GameInstance::nextScene = kVersusScene;
    } else if (!error.empty()) {
        // Reached when an option was present but wrong. Exit code 2 sets this apart from the code
        // 1 that the builder uses when content or a match is lacking.
        engine::log::error(error);
        engine::World::current().requestQuit(2);
    }
}

} // namespace scenes
