#pragma once
// The debug level selector (off in normal play; the "--level-selector" switch turns it on):
// one entry that adds 100 money and one entry per level that jumps to it. ButtonSel is an entry.
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

#include <functional>

class ButtonSel : public engine::Component {
  public:
    int _level = 0; // level index, or an amount of money
    bool _useMoney = false;
    engine::Ref<engine::Text> label;

    void Init(int level);
    void InitMoney(int money);
    // The entry's button: adds the money, or starts the chosen level.
    void Key();
};

class Selector : public engine::Component {
  public:
    bool enabled = false;
    // Makes one entry under `content` (the template entry of the editor).
    std::function<ButtonSel&(engine::Transform& content)> sel;
    engine::Ref<engine::Transform> content;

    // Builds the entries and shows the selector; false (nothing built) while not enabled.
    bool Init(int levelCount);
    void Hide();
    // Keyboard and gamepad: the focus starts on the entry of the level that would be played
    // anyway, and Escape / B take that entry (on to the menu as without the selector).
    void onEnable() override;
};
