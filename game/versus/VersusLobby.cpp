/*
 * Edits a working copy of the seats, setup_, from on-screen buttons and from the players' devices,
 * and hands it to VersusSession only when a match starts. Both routes go through the same seat
 * methods, which check their own preconditions, change setup_ and then call refresh to redraw.
 * Seating or removing a player must also update PlayerInput, because readDevices uses its
 * assignments to tell a new device from a seated one.
 */
#include "game/versus/VersusLobby.h"

#include "game/versus/VersusTexts.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

std::string deviceName(const engine::JoinDevice& d) {
    using namespace versus_text;
    switch (d.device) {
    case engine::SeatDevice::KeyboardLeft:
        return menu_text::tr(kKeysLeft);
    case engine::SeatDevice::KeyboardRight:
        return menu_text::tr(kKeysRight);
    case engine::SeatDevice::Gamepad:
        return menu_text::format(menu_text::tr(kGamepad), d.gamepad);
    case engine::SeatDevice::Touch:
        return menu_text::tr(kTouch);
    // statusText answers for bots before asking for a device name, so these cases only yield an
    // empty text.
    case engine::SeatDevice::Bot:
    case engine::SeatDevice::None:
        break;
    }
    return "";
}

const menu_text::Sid& botName(BotLevel level) {
    switch (level) {
    case BotLevel::Easy:
        return versus_text::kBotEasy;
    case BotLevel::Hard:
        return versus_text::kBotHard;
    case BotLevel::Normal:
        break;
    }
    return versus_text::kBotNormal;
}

// Changes only the ASCII letters a to z; other bytes, such as those of accented UTF-8 letters,
// pass through unchanged.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

void VersusLobby::onAdded() {
    Main = this;
}

void VersusLobby::onDestroy() {
    // Another lobby may have registered itself since, and its entry must not be cleared.
    if (Main.get() == this) Main.reset();
}

void VersusLobby::start() {
    // Coming back from a match: the same seats, ready for a rematch.
    if (VersusSession::setup->fighters() > 0) setup_ = VersusSession::setup;
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
        const SeatSetup& s = setup_.seats[static_cast<std::size_t>(seat)];
        // Bots and empty seats get a blank device, which clears what an earlier lobby or match may
        // have left assigned to the seat.
        engine::PlayerInput::assign(seat, s.taken && !s.bot ? s.device : engine::JoinDevice{});
        const SeatView& v = views[static_cast<std::size_t>(seat)];
        // Ties a button to one seat. The seat number is captured by value, since the loop variable
        // is gone by the time of a click.
        auto wire = [this, seat](const engine::Ref<engine::Button>& b, auto action) {
            if (engine::Button* button = b.get())
                button->onClick.subscribe([this, seat, action] { action(*this, seat); });
        };
        wire(v.join, [](VersusLobby& l, int k) { l.joinByTouch(k); });
        wire(v.bot, [](VersusLobby& l, int k) { l.cycleBot(k); });
        wire(v.skinLeft, [](VersusLobby& l, int k) { l.nextSkin(k, -1); });
        wire(v.skinRight, [](VersusLobby& l, int k) { l.nextSkin(k, 1); });
        wire(v.team, [](VersusLobby& l, int k) { l.switchTeam(k); });
    }
    if (engine::Button* b = fight.get()) b->onClick.subscribe([this] { startMatch(); });
    if (engine::Button* b = teams.get()) b->onClick.subscribe([this] { toggleTeams(); });
    if (engine::Button* b = back.get())
        b->onClick.subscribe([this] { engine::World::current().loadScene(backScene); });
    refresh();
}

// Gives the lowest free seat, or -1 when all are taken; bots count as taken.
int VersusLobby::firstFreeSeat() const {
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat)
        if (!setup_.seats[static_cast<std::size_t>(seat)].taken) return seat;
    return -1;
}

bool VersusLobby::join(engine::JoinDevice device) {
    // One device may not drive two seats, so a second join from it is refused before a seat is
    // looked for.
    for (const SeatSetup& s : setup_.seats)
        if (s.taken && !s.bot && s.device == device) return false;
    const int seat = firstFreeSeat();
    if (seat < 0) return false;
    SeatSetup& s = setup_.seats[static_cast<std::size_t>(seat)];
    s = SeatSetup{};
    s.taken = true;
    s.device = device;
    // Spreads the starting skins over the seats and wraps round when there are fewer skins: with
    // three, seat 3 gets skins[0] again. With no list it falls back to skin 0.
    s.skin = skins.empty() ? 0 : skins[static_cast<std::size_t>(seat) % skins.size()];
    // Seats 0 and 2 start on side 0, seats 1 and 3 on side 1, so four fighters are already split
    // two against two.
    s.team = seat % 2;
    engine::PlayerInput::assign(seat, device);
    refresh();
    return true;
}

void VersusLobby::leave(int seat) {
    if (seat < 0 || seat >= VersusSetup::kSeats) return;
    setup_.seats[static_cast<std::size_t>(seat)] = SeatSetup{};
    // Releases the device, so its next punch press is seen as unseated and can join again.
    engine::PlayerInput::assign(seat, {});
    refresh();
}

void VersusLobby::joinByTouch(int seat) {
    // Unlike join, this takes the very seat that was tapped and does not look for the same device
    // elsewhere, so several seats can be held by touch players.
    if (seat < 0 || seat >= VersusSetup::kSeats || setup_.seats[static_cast<std::size_t>(seat)].taken) return;
    SeatSetup& s = setup_.seats[static_cast<std::size_t>(seat)];
    s.taken = true;
    s.device = {engine::SeatDevice::Touch, 0};
    s.skin = skins.empty() ? 0 : skins[static_cast<std::size_t>(seat) % skins.size()];
    s.team = seat % 2;
    engine::PlayerInput::assign(seat, s.device);
    refresh();
}

void VersusLobby::cycleBot(int seat) {
    if (seat < 0 || seat >= VersusSetup::kSeats) return;
    SeatSetup& s = setup_.seats[static_cast<std::size_t>(seat)];
    // A person's seat is never turned into a bot.
    if (s.taken && !s.bot) return;
    if (!s.taken) {
        s = SeatSetup{};
        s.taken = s.bot = true;
        s.level = BotLevel::Easy;
        s.skin = skins.empty() ? 0 : skins[static_cast<std::size_t>(seat) % skins.size()];
        s.team = seat % 2;
    } else if (s.level == BotLevel::Hard) {
        // The step after the hardest bot empties the seat. No device needs releasing, as a bot's
        // seat has none assigned.
        s = SeatSetup{};
    } else {
        s.level = s.level == BotLevel::Easy ? BotLevel::Normal : BotLevel::Hard;
    }
    refresh();
}

void VersusLobby::nextSkin(int seat, int step) {
    if (seat < 0 || seat >= VersusSetup::kSeats || skins.empty()) return;
    SeatSetup& s = setup_.seats[static_cast<std::size_t>(seat)];
    if (!s.taken) return;
    // Steps through positions in the unlocked list, not through skin ids, so locked skins are
    // passed over. A skin missing from the list counts as position 0.
    auto it = std::find(skins.begin(), skins.end(), s.skin);
    const int at = it == skins.end() ? 0 : static_cast<int>(it - skins.begin());
    const int n = static_cast<int>(skins.size());
    // The remainder of a negative number is negative in C++, hence the added n: from position 0
    // with step -1 and four skins, -1 + 4 gives 3, the last skin.
    s.skin = skins[static_cast<std::size_t>(((at + step) % n + n) % n)];
    refresh();
}

void VersusLobby::switchTeam(int seat) {
    if (seat < 0 || seat >= VersusSetup::kSeats) return;
    SeatSetup& s = setup_.seats[static_cast<std::size_t>(seat)];
    // Sides can be changed only while teams are on; the stored side survives toggling teams off
    // and on.
    if (!s.taken || !setup_.teams) return;
    s.team = 1 - s.team;
    refresh();
}

void VersusLobby::toggleTeams() {
    setup_.teams = !setup_.teams;
    refresh();
}

bool VersusLobby::startMatch() {
    // Checked here as well as on the FIGHT button, because Enter and a gamepad's Start call this
    // directly.
    if (!setup_.playable()) return false;
    // The seats and a fresh seed are stored before the scene is requested, so the match scene can
    // read both.
    VersusSession::begin(setup_);
    VersusSession::seed = engine::Random::bits();
    engine::World::current().loadScene(matchScene);
    return true;
}

// The seat is used as an index unchecked, so it must lie between 0 and kSeats - 1.
std::string VersusLobby::statusText(int seat) const {
    const SeatSetup& s = setup_.seats[static_cast<std::size_t>(seat)];
    if (!s.taken) return menu_text::tr(versus_text::kPressToJoin);
    if (s.bot) return menu_text::tr(botName(s.level));
    return deviceName(s.device);
}

void VersusLobby::readDevices() {
    for (const engine::JoinDevice& d : engine::PlayerInput::punchPresses())
        if (engine::PlayerInput::seatOf(d) < 0) join(d);
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
        const SeatSetup& s = setup_.seats[static_cast<std::size_t>(seat)];
        // Touch players use the seat's on-screen buttons instead, and bots have no controls to
        // read in the lobby.
        if (!s.taken || s.bot || s.device.device == engine::SeatDevice::Touch) continue;
        const engine::SeatControls& c = engine::PlayerInput::controls(seat);
        float& last = lastMoveX_[static_cast<std::size_t>(seat)];
        // Acts only when the stick crosses the threshold, so holding it does not race through the
        // skins: readings of 0.2, 0.7, 0.9, 0.1, 0.8 step twice, at 0.7 and at 0.8.
        if (c.move.x > 0.5f && last <= 0.5f) nextSkin(seat, 1);
        if (c.move.x < -0.5f && last >= -0.5f) nextSkin(seat, -1);
        last = c.move.x;
        if (c.skill.down) switchTeam(seat);
        if (c.run.down) leave(seat);
    }
    if (engine::Input::getKeyDown(engine::Key::Enter)) startMatch();
    if (engine::Input::getKeyDown(engine::Key::Escape)) engine::World::current().loadScene(backScene);
    // Gamepads are numbered from 1. Any of them may start the match, seated or not.
    for (int pad = 1; pad <= engine::Input::kGamepads; ++pad)
        if (engine::Input::getGamepadButtonDown(engine::GamepadButton::Start, pad)) startMatch();
}

void VersusLobby::update() {
    readDevices();
}

// Redraws every seat from setup_ and must follow each change to it, since update does not redraw
// by itself.
void VersusLobby::refresh() {
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
        const SeatSetup& s = setup_.seats[static_cast<std::size_t>(seat)];
        const SeatView& v = views[static_cast<std::size_t>(seat)];
        if (engine::Text* t = v.status.get()) t->text = statusText(seat);
        if (engine::Text* t = v.skin.get()) {
            // An id without a name gets a numbered one counted from 1: id 12 with ten names shows
            // "SKIN 13".
            std::string name = s.skin >= 0 && s.skin < static_cast<int>(skinNames.size())
                                   ? skinNames[static_cast<std::size_t>(s.skin)]
                                   : "SKIN " + std::to_string(s.skin + 1);
            const menu_text::Sid& team = s.team == 0 ? versus_text::kRedTeam : versus_text::kBlueTeam;
            t->text = !s.taken ? "" : setup_.teams ? upper(name) + "  " + menu_text::tr(team) : upper(name);
        }
        if (engine::Button* b = v.join.get()) b->gameObject().setActive(!s.taken);
        // Shown on empty and bot seats, the two kinds cycleBot accepts.
        if (engine::Button* b = v.bot.get()) b->gameObject().setActive(!s.taken || s.bot);
        for (const auto* arrow : {&v.skinLeft, &v.skinRight})
            if (engine::Button* b = arrow->get()) b->gameObject().setActive(s.taken);
        if (engine::Button* b = v.team.get()) b->gameObject().setActive(s.taken && setup_.teams);
        // Only the opacity changes, so the panel keeps its own colour while an empty seat looks
        // fainter.
        if (engine::Image* p = v.panel.get()) p->color.a = s.taken ? 0.85f : 0.45f;
    }
    // Follows each edit, as a join, a leave or a change of side can make the line-up playable or
    // not.
    if (engine::Button* b = fight.get()) b->interactable = setup_.playable();
    if (engine::Text* t = teamsLabel.get())
        t->text = menu_text::tr(setup_.teams ? versus_text::kTeamsOn : versus_text::kTeamsOff);
}
