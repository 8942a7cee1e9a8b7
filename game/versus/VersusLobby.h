#pragma once
// The lobby of versus: four seats, filled by players joining from their devices (the punch button
// of a keyboard half or a gamepad, or a tap on a seat's JOIN on a touch screen) and by bots put in
// the empty seats. A player leaves with the run button and changes skin by pushing the stick (or
// keys) left or right; FIGHT (or Enter, or a gamepad's Start) starts the match once two to four
// fighters sit and, with teams on, two on each side. BACK (or Escape) returns to the menu.
#include "game/versus/VersusSession.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class VersusLobby : public engine::Component {
  public:
    static inline engine::PerEngine<engine::Ref<VersusLobby>> Main;

    // What one seat shows.
    struct SeatView {
        engine::Ref<engine::Image> panel;
        engine::Ref<engine::Text> status, skin;
        engine::Ref<engine::Button> join, bot, skinLeft, skinRight, team;
    };

    // --- set by the scene builder ---
    std::array<SeatView, VersusSetup::kSeats> views;
    engine::Ref<engine::Button> fight, back, teams;
    engine::Ref<engine::Text> teamsLabel;
    std::vector<int> skins;             // the unlocked skins, in order
    std::vector<std::string> skinNames; // by skin id
    const char* matchScene = "versus";
    const char* backScene = "SampleScene";

    // --- the seats as the players set them ---
    const VersusSetup& setup() const { return setup_; }
    // Seats `device` in the first free seat; false when it sits already or no seat is free.
    bool join(engine::JoinDevice device);
    void leave(int seat);
    // A touch player takes the seat (a tap on its JOIN).
    void joinByTouch(int seat);
    // Empty -> easy bot -> normal bot -> hard bot -> empty; a player's seat stays as it is.
    void cycleBot(int seat);
    void nextSkin(int seat, int step);
    void switchTeam(int seat);
    void toggleTeams();
    // Starts the match when the seats make one; false otherwise.
    bool startMatch();
    // The text a seat's status line shows.
    std::string statusText(int seat) const;

    void onAdded() override;
    void onDestroy() override;
    void start() override;
    void update() override;

  private:
    void readDevices();
    void refresh();
    int firstFreeSeat() const;
    std::array<float, VersusSetup::kSeats> lastMoveX_{};
    VersusSetup setup_;
};
