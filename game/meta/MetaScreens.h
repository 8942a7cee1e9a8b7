#pragma once
// The menu's meta-progression screens: daily tasks with their reward road, the trophy road, the
// loot-box slots and the player's stats, each opened from a button on the menu and closed with
// its CLOSE button. What they show is read from MetaProgression whenever it changes (and twice a
// second for the running timers).
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <array>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace meta {

class MetaProgression;

class MetaScreens : public engine::Component {
  public:
    enum class Screen { None, Tasks, Road, Boxes, Stats };
    static constexpr int kTaskRows = 3;
    static constexpr int kRoadRows = 5;
    static constexpr int kBoxSlots = 4;
    static constexpr int kStatLines = 6;

    // One row of a list screen: a title, a detail line, a bar, and an action button.
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Text> title, detail, buttonText;
        engine::Ref<engine::Image> fill;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Button> speedUp; // boxes only
    };

    // Builds the four open buttons on `menuRoot` and the screens over `canvas`.
    static MetaScreens& build(engine::Transform& menuRoot, engine::Transform& canvas, MetaProgression& host);

    engine::Ref<MetaProgression> host;
    std::array<engine::Ref<engine::Button>, 4> openButtons; // tasks, road, boxes, stats
    std::array<engine::Ref<engine::GameObject>, 4> screens;
    std::array<engine::Ref<engine::Button>, 4> closeButtons;
    std::array<Row, kTaskRows> taskRows;
    Row taskRoad;
    engine::Ref<engine::Text> newTasksIn;
    std::array<Row, kRoadRows> roadRows;
    engine::Ref<engine::Text> roadHeader;
    engine::Ref<engine::Button> roadPrev, roadNext;
    std::array<Row, kBoxSlots> boxRows;
    engine::Ref<engine::Text> lastOpened;
    std::array<engine::Ref<engine::Text>, kStatLines> statLines;
    // The first trophy-road level on the shown page.
    int roadFirst = 1;
    // Where money rewards fly to.
    engine::Ref<engine::Transform> moneyTarget;

    Screen shown() const { return shown_; }
    void open(Screen screen);
    void close();
    // Rewrites every text and bar of the shown screen.
    void refresh();

    void update() override;
    void onDestroy() override;

  private:
    void refreshTasks();
    void refreshRoad();
    void refreshBoxes();
    void refreshStats();
    void flyCoins(int amount);
    Screen shown_ = Screen::None;
    float sinceRefresh_ = 0;
    engine::EventHandle changedHandle_ = 0, creditedHandle_ = 0;
};

} // namespace meta
