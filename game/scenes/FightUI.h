#pragma once
// The screens of the fight, built on the UI canvas: the joystick and the punch and run buttons,
// the money, the start screen with its play button, the revive offer with its fill, the reward
// screen with its wheel, the rate-us window and the simulated advertisement break.
#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

class LevelManager;
class ClaimUI;
class MenuUI;

namespace engine {
class Transform;
class Button;
class Text;
} // namespace engine

namespace scenes {

struct FightScreens {
    engine::Transform* joystickHandle = nullptr;
    engine::Button* playButton = nullptr;
    engine::Button* reviveButton = nullptr;
    engine::Button* claimButton = nullptr;
    engine::Button* skipButton = nullptr;
    engine::Button* rateButton = nullptr;
    engine::Button* laterButton = nullptr;
    engine::Transform* moneyCoin = nullptr; // the coin beside the balance, where won coins land
};

// Builds the canvas and wires the screens into the level manager, the reward screen and the menu.
FightScreens buildFightUI(LevelManager& manager, ClaimUI& claim, MenuUI& menu,
                          const std::vector<int>& sectors);

// Shows the advertising adapter's simulated break while one is running: a dark full-screen panel
// with a countdown and a close button.
class AdBreakScreen : public engine::Component {
  public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> countdown;
    void update() override;
};

// Keeps a label showing the money balance and the level number.
// Coins flying from a world position (clamped into the lower part of the picture) to `target`,
// under the canvas object `layer`.
void flyCoinsToMoney(engine::Transform& layer, engine::Transform& target, engine::Vec3 where, int coins);

// Hides the fight's controls (joystick, punch and run, the skill button) while a screen lies over
// the fight: the reward, revive and rate-us windows. The controls stay active for the code that
// switches them; only their group is made invisible and let through.
class FightControlsCover : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> screens;
    std::vector<engine::Ref<engine::CanvasGroup>> controls;
    bool covered() const;
    void lateUpdate() override;
};

class FightHud : public engine::Component {
  public:
    engine::Ref<engine::Text> level;
    // The level's progress: opponents knocked off out of all, as a bar and as "2 / 5".
    engine::Ref<engine::GameObject> progress;
    engine::Ref<engine::Image> progressFill;
    engine::Ref<engine::Text> progressText;
    void update() override;
};

} // namespace scenes
