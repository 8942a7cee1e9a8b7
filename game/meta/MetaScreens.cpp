/*
 * Builds the four menu screens for tasks, trophy road, loot boxes and stats, and keeps them in
 * step with MetaProgression. build() creates every object once, hidden, and wires the buttons;
 * open() shows one screen at a time and refresh() rewrites its labels, bars and buttons from the
 * host's data. Clicks go to the host, whose changed event comes back as a refresh, so the widgets
 * keep no progress of their own. A timer in update() also refreshes twice a second, for the
 * countdowns. References are checked at each use, because the host, the screens or a widget may be
 * gone by then.
 */
#include "game/meta/MetaScreens.h"

#include "adapters/AdsManager.h"
#include "framework/core/DateTime.h"
#include "framework/meta/AProgress.h"
#include "framework/meta/ATaskMaster.h"
#include "framework/meta/FLootBox.h"
#include "framework/meta/FTask.h"
#include "framework/meta/LootBoxController.h"
#include "framework/meta/Stats.h"
#include "framework/ui/LocalisedLabel.h"
#include "framework/ui/TimerFormat.h"
#include "framework/ui/UIResVFXBunch.h"
#include "framework/ui/UISafeArea.h"
#include "game/meta/MetaProgression.h"
#include "game/meta/MetaTexts.h"
#include "platform/assets/UiLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace meta {

namespace {

using engine::Color;
using engine::Vec2;
namespace t = meta_text;
using S = Vornkit::FTask::EState;
using B = Vornkit::FLootBox::EState;

const Color kCard{0.12f, 0.12f, 0.2f, 0.97f};
const Color kRowColour{0.2f, 0.2f, 0.3f, 1};
const Color kGold{1, 0.85f, 0.2f, 1};
// The setButton calls in the refresh methods pair green with an enabled button and grey with a
// disabled one, so colour and interactable should be changed together.
const Color kGreen{0.2f, 0.75f, 0.3f, 1};
const Color kGrey{0.35f, 0.35f, 0.42f, 1};
const Color kBlue{0.2f, 0.55f, 0.95f, 1};
const Color kPink{0.95f, 0.3f, 0.55f, 1};

// Both anchors are the same point, so size is the real size of the element and pos is an offset
// from that point in the parent. buttonOn relies on this when it reads sizeDelta back as width and
// height.
engine::GameObject& node(engine::Transform& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                         Vec2 size) {
    engine::GameObject& go = engine::GameObject::create(name, &parent);
    auto& r = go.addComponent<engine::RectTransform>();
    r.setAnchors(anchor, anchor);
    r.setAnchoredPosition(pos);
    r.setSizeDelta(size);
    return go;
}

// Panels are decoration and let the pointer through; only the screen's backing and the button
// images keep their raycast setting.
engine::Image& panelOn(engine::GameObject& go, Color colour, float radius) {
    auto& img = go.addComponent<engine::Image>();
    img.color = colour;
    img.cornerRadius = radius;
    img.raycastTarget = false;
    return img;
}

engine::Image& panel(engine::Transform& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                     Color colour, float radius) {
    return panelOn(node(parent, name, anchor, pos, size), colour, radius);
}

// A panel placed as the meta screens' layout says.
engine::Image& panel(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                     Color colour, float radius) {
    return panelOn(layout.create(parent, key), colour, radius);
}

// The lower limit for shrinking is half the asked size, so a label of 40 may go down to 20.
engine::Text& textOn(engine::GameObject& go, float fontSize, Color colour, engine::TextAnchor align) {
    auto& l = go.addComponent<engine::Text>();
    l.fontSize = fontSize;
    l.style = engine::FontStyle::Bold;
    l.outline = true;
    l.color = colour;
    l.alignment = align;
    l.shrinkToFit(fontSize * 0.5f); // a longer translation shrinks instead of leaving its box
    return l;
}

engine::Text& text(engine::Transform& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   float fontSize, Color colour = {1, 1, 1, 1},
                   engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    return textOn(node(parent, name, anchor, pos, size), fontSize, colour, align);
}

engine::Text& text(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                   Color colour = {1, 1, 1, 1}, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    return textOn(layout.create(parent, key), layout.fontSize(key), colour, align);
}

// A button on `go` with its caption across it, `fontSize` high (0: four tenths of its height).
engine::Button& buttonOn(engine::GameObject& go, const std::string& caption, Color colour,
                         engine::Ref<engine::Text>* label, float fontSize = 0) {
    // Corner and caption follow from the size: a 220 by 124 button gets a radius of 37.2, three
    // tenths of the shorter side, and with fontSize 0 a caption of 49.6.
    const Vec2 size = go.getComponent<engine::RectTransform>()->sizeDelta();
    auto& img = go.addComponent<engine::Image>();
    img.color = colour;
    img.cornerRadius = std::min(size.x, size.y) * 0.3f;
    engine::GameObject& captionGo = engine::GameObject::create("Label", &go.transform());
    captionGo.addComponent<engine::RectTransform>().stretchToParent();
    engine::Text& l = textOn(captionGo, fontSize > 0 ? fontSize : size.y * 0.4f, {1, 1, 1, 1},
                             engine::TextAnchor::MiddleCenter);
    l.text = caption;
    // Callers that change the caption later pass label to keep a reference to it; the others leave
    // it null.
    if (label) *label = &l;
    auto& b = go.addComponent<engine::Button>();
    b.targetGraphic = &img;
    return b;
}

engine::Button& button(engine::Transform& parent, const std::string& name, const std::string& caption,
                       Vec2 anchor, Vec2 pos, Vec2 size, Color colour,
                       engine::Ref<engine::Text>* label = nullptr) {
    return buttonOn(node(parent, name, anchor, pos, size), caption, colour, label);
}

// A label that keeps showing `sid` in the player's language.
void bind(engine::Text& label, const t::Sid& sid) {
    Vornkit::LocalisedLabel::bind(label, sid.id, sid.english);
}

// A label that keeps showing the words (text id) of the layout's element `key`. (Not named `bind`:
// with a temporary string, std::bind is found through the argument and taken instead.)
void bindWords(engine::Text& label, const engine::UiLayout& layout, const std::string& key) {
    // A text id that is not in the table leaves the label unbound, with whatever text it had.
    if (const t::Sid* sid = t::find(layout.textId(key))) bind(label, *sid);
}

// A button placed and captioned (its text id) as the meta screens' layout says.
engine::Button& button(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                       Color colour) {
    engine::Ref<engine::Text> label;
    // The caption starts empty because bindWords fills it in and keeps it in the player's
    // language.
    engine::Button& b = buttonOn(layout.create(parent, key), "", colour, &label, layout.fontSize(key));
    bindWords(*label, layout, key);
    return b;
}

// This helper and the three below accept a reference whose object is missing and then do nothing,
// so the refresh methods need no check before each call.
void show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->setActive(on);
}
void setText(const engine::Ref<engine::Text>& label, const std::string& s) {
    if (engine::Text* l = label.get()) l->setText(s);
}
void setFill(const engine::Ref<engine::Image>& fill, float amount) {
    // Callers pass plain ratios and rely on this clamp: 12 kicks of 10 gives 1.2 and shows a full
    // bar, and a road level still far off gives a negative value and shows an empty one.
    if (engine::Image* f = fill.get()) f->setFillAmount(std::clamp(amount, 0.f, 1.f));
}
void setButton(const MetaScreens::Row& row, const std::string& caption, bool enabled, Color colour) {
    setText(row.buttonText, caption);
    if (engine::Button* b = row.button.get()) {
        b->interactable = enabled;
        // refreshBoxes hides the button of an empty slot or a running timer, so it has to be
        // switched on again here; without this a slot that gets a box later would stay without its
        // button.
        b->gameObject().setActive(true);
        if (auto* img = b->gameObject().getComponent<engine::Image>()) img->color = colour;
    }
}

// A row: title and detail on the left, a bar under them, the action button on the right.
MetaScreens::Row row(engine::Transform& parent, const engine::UiLayout& layout, const std::string& name,
                     bool withBar) {
    // Only the row itself is placed by the layout. Its children sit at fixed offsets from the
    // row's edges, so a row made much narrower in the layout would make the 620 wide texts and the
    // button overlap.
    MetaScreens::Row r;
    engine::Image& bg = panel(parent, layout, name, kRowColour, 30);
    engine::Transform& tr = bg.transform();
    r.root = &bg.gameObject();
    r.title =
        &text(tr, "Title", {0, 1}, {330, -45}, {620, 60}, 40, {1, 1, 1, 1}, engine::TextAnchor::MiddleLeft);
    r.detail =
        &text(tr, "Detail", {0, 0.5f}, {330, -5}, {620, 50}, 32, kGold, engine::TextAnchor::MiddleLeft);
    if (withBar) {
        // The fill is 612 by 28 inside a bar of 620 by 36, which leaves a dark border of 4 on each
        // side. Without a bar, r.fill stays null and setFill skips it.
        engine::Image& bar = panel(tr, "Bar", {0, 0}, {330, 45}, {620, 36}, {0.08f, 0.08f, 0.12f, 1}, 16);
        engine::Image& fill = panel(bar.transform(), "Fill", {0.5f, 0.5f}, {0, 0}, {612, 28}, kGreen, 12);
        fill.type = engine::ImageType::Filled;
        fill.fillMethod = engine::FillMethod::Horizontal;
        fill.fillOrigin = engine::fill_origin::Left;
        r.fill = &fill;
    }
    // The caption is left empty because setButton writes it, together with colour and state, on
    // refresh.
    r.button = &button(tr, "Action", "", {1, 0.5f}, {-130, 0}, {220, 124}, kGreen, &r.buttonText);
    return r;
}

// Gives the words for a reward in the player's language. A kind not listed here shows its raw UID,
// and a null item gives an empty string, so callers can pass a level's reward without checking it.
std::string rewardText(const Vornkit::ItemPtr& item) {
    if (!item) return "";
    if (item->Type == "Resource") {
        if (item->UID == "coins") return t::tr(t::kCoins, item->Amount);
        if (item->UID == "punch_boost") return t::tr(t::kPunchBoosts, item->Amount);
        if (item->UID == "skin_progress") return t::tr(t::kSkinProgress, item->Amount);
        if (item->UID == "task_stars") return t::tr(t::kStarsReward, item->Amount);
    }
    if (item->Type == "LootBox") {
        if (item->UID == "wooden_crate") return t::tr(t::kWoodenCrate);
        if (item->UID == "iron_crate") return t::tr(t::kIronCrate);
        if (item->UID == "champion_crate") return t::tr(t::kChampionCrate);
    }
    return item->UID.value_or("");
}

std::string boxName(const std::string& uid) {
    // Tests for a prefix: rfind with position 0 can match only at the start, so "SUPPLY_2" is a
    // supply box and "MY_SUPPLY" is not. Other names go through rewardText, so a box is called the
    // same in its slot as in a reward.
    if (uid.rfind("SUPPLY", 0) == 0) return t::tr(t::kSupplyBox);
    Vornkit::Item item;
    item.Type = "LootBox";
    item.UID = uid;
    return rewardText(std::make_shared<Vornkit::Item>(item));
}

// Returns a reference to one of the text table's own entries, so it stays valid after the call. An
// unknown uid falls back to the general tasks title.
const t::Sid& taskTitle(const std::string& uid) {
    static const std::pair<const char*, const t::Sid*> kTitles[] = {
        {"knockouts", &t::kTaskKnockouts}, {"wins", &t::kTaskWins},     {"kicks", &t::kTaskKicks},
        {"punches", &t::kTaskPunches},     {"skills", &t::kTaskSkills}, {"flawless", &t::kTaskFlawless},
    };
    for (const auto& [id, sid] : kTitles)
        if (uid == id) return *sid;
    return t::kTasks;
}

// Builds one screen: a dimmed backing that takes the pointer, a card, a title and CLOSE.
engine::Transform& screen(MetaScreens& s, engine::Transform& canvas, const engine::UiLayout& layout,
                          int index, const std::string& name) {
    // The backing stretches over the whole canvas while the card is placed inside the safe area.
    // The card's transform is returned, so what callers add afterwards lands on the card and not
    // on the backing.
    engine::GameObject& root = engine::GameObject::create(name, &canvas);
    root.addComponent<engine::RectTransform>().stretchToParent();
    auto& dim = root.addComponent<engine::Image>();
    dim.color = {0, 0, 0, 0.6f}; // takes the pointer, so the menu under it stays untouched
    // The card sits inside the safe area; in landscape it is wide, its rows in two columns.
    engine::Image& card = panel(Vornkit::UISafeArea::panel(root.transform()), layout, "Card", kCard, 40);
    const std::string title = name + "/Title";
    bindWords(text(card.transform(), layout, title, kGold), layout, title);
    engine::Button& close = button(card.transform(), layout, "Card/Close", kGrey);
    // Holds a checked reference rather than the plain s, so a click that arrives after the screens
    // are destroyed does nothing.
    close.onClick.subscribe([ref = engine::Ref<MetaScreens>(s)] {
        if (MetaScreens* m = ref.get()) m->close();
    });
    // The cancel action of this scope is tied to the close button, so leaving by keyboard or
    // gamepad takes the same path as a click.
    root.addComponent<engine::FocusScope>().cancels = {&close};
    s.screens[static_cast<std::size_t>(index)] = &root;
    s.closeButtons[static_cast<std::size_t>(index)] = &close;
    // Starts hidden; open() is what shows it.
    root.setActive(false);
    return card.transform();
}

// Subscribes f so that it runs with the live MetaScreens, or not at all once that is gone. f must
// capture by value, since it outlives the loop or block that created it.
template <class F> void onClick(engine::Button& b, MetaScreens& s, F f) {
    b.onClick.subscribe([ref = engine::Ref<MetaScreens>(s), f] {
        if (MetaScreens* m = ref.get()) f(*m);
    });
}

} // namespace

MetaScreens& MetaScreens::build(engine::Transform& menuRoot, engine::Transform& canvas,
                                MetaProgression& host) {
    engine::GameObject& go = engine::GameObject::create("MetaScreens", &canvas);
    go.addComponent<engine::RectTransform>().stretchToParent();
    MetaScreens& s = go.addComponent<MetaScreens>();
    s.host = &host;
    // The loader gets a test for known text ids. If no layout can be loaded, building goes on with
    // an empty one, so the objects and references still exist.
    const engine::UiLayout layout = engine::UiLayout::load("meta", [](const std::string& id) {
                                        return t::find(id) != nullptr;
                                    }).value_or(engine::UiLayout{});
    const engine::UiLayout& L = layout;
    engine::Transform& layer = go.transform();

    // The open buttons: a column at the right edge under the money.
    const char* names[] = {"MetaTASKS", "MetaROAD", "MetaBOXES", "MetaSTATS"};
    // names and kinds run in parallel: entry i of one belongs to entry i of the other.
    const Screen kinds[] = {Screen::Tasks, Screen::Road, Screen::Boxes, Screen::Stats};
    for (int i = 0; i < 4; ++i) {
        engine::Button& b = button(menuRoot, L, names[i], kBlue);
        Screen kind = kinds[i];
        onClick(b, s, [kind](MetaScreens& m) { m.open(kind); });
        s.openButtons[static_cast<std::size_t>(i)] = &b;
    }

    // Daily tasks, then the task reward road under them.
    engine::Transform& tasks = screen(s, layer, L, 0, "TasksScreen");
    s.newTasksIn = &text(tasks, L, "NewTasksIn");
    for (int i = 0; i < kTaskRows; ++i) {
        // The row's task is looked up by position when clicked, because the day's list may have
        // changed since the rows were built. The claim itself goes by the task's own Index, which
        // need not equal the row number.
        s.taskRows[static_cast<std::size_t>(i)] = row(tasks, L, "Task" + std::to_string(i), true);
        onClick(*s.taskRows[static_cast<std::size_t>(i)].button, s, [i](MetaScreens& m) {
            if (m.host && m.host->tasks && m.host->tasks->SaveData)
                if (auto task = m.host->tasks->SaveData->Data.size() > static_cast<std::size_t>(i)
                                    ? m.host->tasks->SaveData->Data[static_cast<std::size_t>(i)]
                                    : nullptr)
                    m.host->claimTask(task->Index);
        });
    }
    s.taskRoad = row(tasks, L, "TaskRoad", true);
    onClick(*s.taskRoad.button, s, [](MetaScreens& m) {
        if (!m.host) return;
        // Each click claims the lowest open level, the same one refreshTasks names in the row.
        // With levels 3 and 5 open, the first click takes 3 and the next takes 5.
        std::vector<int> open = m.host->claimableTaskRoadLevels();
        if (!open.empty()) m.host->claimTaskRoad(open.front());
    });

    // The trophy road, a page of levels at a time.
    engine::Transform& road = screen(s, layer, L, 1, "RoadScreen");
    s.roadHeader = &text(road, L, "Wins");
    for (int i = 0; i < kRoadRows; ++i) {
        s.roadRows[static_cast<std::size_t>(i)] = row(road, L, "RoadLevel" + std::to_string(i), true);
        // The level is worked out at the click from the page shown at that moment: with roadFirst
        // 6, the third row claims level 8. refreshRoad uses the same sum, and the two must stay
        // alike.
        onClick(*s.roadRows[static_cast<std::size_t>(i)].button, s, [i](MetaScreens& m) {
            if (m.host) m.host->claimRoad(m.roadFirst + i);
        });
    }
    s.roadPrev = &button(road, L, "Prev", kBlue);
    s.roadNext = &button(road, L, "Next", kBlue);
    onClick(*s.roadPrev, s, [](MetaScreens& m) {
        // Paging back stops at level 1. Paging forward adds a full page without a limit, and
        // refreshRoad, called right after, brings it back into range.
        m.roadFirst = std::max(1, m.roadFirst - kRoadRows);
        m.refresh();
    });
    onClick(*s.roadNext, s, [](MetaScreens& m) {
        m.roadFirst += kRoadRows;
        m.refresh();
    });

    // The box slots: each with its action and, while its timer runs, a speed-up for an advert.
    engine::Transform& boxes = screen(s, layer, L, 2, "BoxesScreen");
    for (int i = 0; i < kBoxSlots; ++i) {
        Row& r = s.boxRows[static_cast<std::size_t>(i)];
        r = row(boxes, L, "Slot" + std::to_string(i), true);
        onClick(*r.button, s, [i](MetaScreens& m) {
            if (m.host) m.host->boxAction(i);
        });
        // Each slot's speed-up button is a child of its own row and uses the same layout element,
        // so hiding the row hides the button too.
        engine::Button& speed = button(r.root->transform(), L, "SpeedUp", kPink);
        onClick(speed, s, [i](MetaScreens& m) {
            // The answer comes in a callback, by which time the screens may be gone, hence the
            // checked reference. Only a fully reported view (watched true) speeds up the box, and
            // the host ignores the call if that slot's timer is no longer running.
            AdsManager::ShowRewardedWithSubstitution(
                &m.gameObject(),
                [ref = engine::Ref<MetaScreens>(m), i](bool watched) {
                    if (MetaScreens* ms = ref.get(); ms && watched && ms->host) ms->host->speedUpBox(i);
                },
                "loot_box_speed_up");
        });
        r.speedUp = &speed;
    }
    s.lastOpened = &text(boxes, L, "LastOpened", kGold);

    // Stats.
    engine::Transform& stats = screen(s, layer, L, 3, "StatsScreen");
    for (int i = 0; i < kStatLines; ++i)
        s.statLines[static_cast<std::size_t>(i)] =
            &text(stats, L, "Stat" + std::to_string(i), {1, 1, 1, 1}, engine::TextAnchor::MiddleLeft);

    // Keyboard and gamepad: each screen's focus starts on its first action that can be taken
    // (a claim, a box to start or open), else on CLOSE.
    auto focusOn = [&s](int index, std::vector<engine::Ref<engine::Button>> first) {
        // CLOSE goes to the end of the list, so it takes the focus only when no action before it
        // can. The stats screen passes an empty list and starts on CLOSE.
        first.emplace_back(s.closeButtons[static_cast<std::size_t>(index)]);
        s.screens[static_cast<std::size_t>(index)]->getComponent<engine::FocusScope>()->defaults =
            std::move(first);
    };
    std::vector<engine::Ref<engine::Button>> taskActions, roadActions, boxActions;
    // The order of these lists is the order in which focus is tried: task rows from the top, then
    // the reward road under them.
    for (const Row& r : s.taskRows)
        taskActions.emplace_back(r.button);
    taskActions.emplace_back(s.taskRoad.button);
    for (const Row& r : s.roadRows)
        roadActions.emplace_back(r.button);
    for (const Row& r : s.boxRows)
        boxActions.emplace_back(r.button);
    focusOn(0, std::move(taskActions));
    focusOn(1, std::move(roadActions));
    focusOn(2, std::move(boxActions));
    focusOn(3, {});

    // Both handles are kept so that onDestroy can take the subscriptions back from the host, which
    // may outlive the screens.
    s.changedHandle_ = host.changed.subscribe([ref = engine::Ref<MetaScreens>(s)] {
        if (MetaScreens* m = ref.get()) m->refresh();
    });
    s.creditedHandle_ = host.credited.subscribe(
        [ref = engine::Ref<MetaScreens>(s)](const Vornkit::ItemPtr& item, const std::string&) {
            MetaScreens* m = ref.get();
            if (!m || !item) return;
            // Coins fly whichever screen is open, while the line of received items is written only
            // on the boxes screen.
            if (item->Type == "Resource" && item->UID == "coins") m->flyCoins(item->Amount);
            if (m->shown() == Screen::Boxes) {
                // Items arrive one event at a time and are joined in one line: the first writes
                // the opening words and its name, and later ones are added after a comma. open()
                // empties the line, so it covers one visit to the screen.
                engine::Text* last = m->lastOpened.get();
                if (last)
                    last->setText(last->text.empty() ? t::tr(t::kYouGot) + " " + rewardText(item)
                                                     : last->text + ", " + rewardText(item));
            }
        });
    return s;
}

void MetaScreens::onDestroy() {
    // The host may have been destroyed first; then there is nothing left to unsubscribe from.
    if (MetaProgression* h = host.get()) {
        h->changed.unsubscribe(changedHandle_);
        h->credited.unsubscribe(creditedHandle_);
    }
}

void MetaScreens::open(Screen screen) {
    // Closing first means that at most one screen is visible, and open(Screen::None) is the same
    // as close().
    close();
    // Must be set before refresh(), which chooses what to fill by shown_.
    shown_ = screen;
    if (screen == Screen::None) return;
    // Starts the page one level before the current one, so the player sees the last step and what
    // follows: at level 7 the first row is 6, and at level 0 or 1 it is 1.
    if (screen == Screen::Road && host && host->road) roadFirst = std::max(1, host->road->CurrentLevel - 1);
    setText(lastOpened, "");
    // None takes the value 0, so the screen kinds are one higher than their places in screens. The
    // order in which build() numbers the screens must match the enum.
    show(screens[static_cast<std::size_t>(screen) - 1], true);
    refresh();
}

void MetaScreens::close() {
    // Hides every screen instead of only the one in shown_, so the result does not depend on what
    // was open before.
    for (auto& s : screens)
        show(s, false);
    shown_ = Screen::None;
}

void MetaScreens::update() {
    if (shown_ == Screen::None) return;
    // Unscaled time keeps the countdowns moving even when game time is slowed or stopped.
    sinceRefresh_ += engine::Time::unscaledDeltaTime();
    if (sinceRefresh_ < 0.5f) return;
    refresh();
}

void MetaScreens::refresh() {
    // Any refresh restarts the half second, so one caused by an event also puts off the next timed
    // one.
    sinceRefresh_ = 0;
    switch (shown_) {
    case Screen::Tasks:
        refreshTasks();
        break;
    case Screen::Road:
        refreshRoad();
        break;
    case Screen::Boxes:
        refreshBoxes();
        break;
    case Screen::Stats:
        refreshStats();
        break;
    case Screen::None:
        break;
    }
}

void MetaScreens::refreshTasks() {
    MetaProgression* h = host.get();
    Vornkit::ATaskMaster* master = h ? h->tasks.get() : nullptr;
    const Vornkit::FUserTasks* day = master ? master->SaveData.get() : nullptr;
    Vornkit::DateTime now = Vornkit::DateTime::UtcNow();
    // Seconds until the next UTC midnight, not the player's local one. At 21:30 UTC, 77400 seconds
    // of the day have passed and 9000 remain, two and a half hours.
    double toMidnight = 86400.0 - now.SecondsSince(now.Date());
    setText(newTasksIn, t::tr(t::kNewTasksIn, Vornkit::TimerFormat::ShortTime(toMidnight)));
    for (int i = 0; i < kTaskRows; ++i) {
        const Row& r = taskRows[static_cast<std::size_t>(i)];
        const Vornkit::FTaskPtr task = day && static_cast<std::size_t>(i) < day->Data.size()
                                           ? day->Data[static_cast<std::size_t>(i)]
                                           : nullptr;
        // Rows beyond the day's list are hidden. A task without progress data keeps its row but is
        // not filled in.
        show(r.root, task != nullptr);
        if (!task || !task->Progress) continue;
        // need is at least 1, because it divides the bar's value below. The texts cap have at
        // need, so 12 of 10 is shown as 10 / 10.
        int have = task->Progress->Amount, need = std::max(1, task->Progress->MaxAmount);
        setText(r.title, t::tr(taskTitle(task->UID)));
        setText(r.detail, std::to_string(std::min(have, need)) + " / " + std::to_string(need) + "    " +
                              rewardText(task->Reward));
        setFill(r.fill, static_cast<float>(have) / static_cast<float>(need));
        if (task->State == S::REWARD_CLAIMED)
            setButton(r, t::tr(t::kClaimed), false, kGrey);
        else if (task->State == S::COMPLETE)
            setButton(r, t::tr(t::kClaim), true, kGreen);
        else
            setButton(r, std::to_string(std::min(have, need)) + "/" + std::to_string(need), false, kGrey);
    }
    // The task reward road: the stars gathered and the next reward.
    const Vornkit::AProgress* roadProgress = day ? day->RewardRoad.get() : nullptr;
    show(taskRoad.root, roadProgress != nullptr);
    if (!roadProgress || !roadProgress->Config) return;
    const auto& levels = roadProgress->Config->Levels;
    // At the last level next stays on that level, so from and to below are equal and the bar is
    // shown full instead of dividing by zero.
    int next = std::min(roadProgress->CurrentLevel + 1, static_cast<int>(levels.size()) - 1);
    // The bar covers only the stretch between two levels: if the current level needs 10 stars and
    // the next 20, then 14 stars fill (14 - 10) / (20 - 10), or 0.4.
    int from = levels[static_cast<std::size_t>(std::max(0, roadProgress->CurrentLevel))].Required;
    int to = levels[static_cast<std::size_t>(std::max(0, next))].Required;
    // h needs no check here: a road found above means that the host and its task master were found
    // as well.
    std::vector<int> open = h->claimableTaskRoadLevels();
    setText(taskRoad.title, t::tr(t::kStars, roadProgress->CurrentAmount));
    // A reward waiting to be claimed is named; otherwise the next one to reach.
    setText(taskRoad.detail, open.empty() ? t::tr(t::kNextReward, rewardText(roadProgress->GetReward(next)))
                                          : rewardText(roadProgress->GetReward(open.front())));
    setFill(taskRoad.fill,
            to > from ? static_cast<float>(roadProgress->CurrentAmount - from) / static_cast<float>(to - from)
                      : 1.f);
    setButton(taskRoad, open.empty() ? t::tr(t::kLockedRow) : t::tr(t::kClaim), !open.empty(),
              open.empty() ? kGrey : kGreen);
}

void MetaScreens::refreshRoad() {
    MetaProgression* h = host.get();
    const Vornkit::TrophyRoad* road = h ? h->road.get() : nullptr;
    if (!road || !road->MyConfig) return;
    const int levels = static_cast<int>(road->MyConfig->Rewards.size());
    // Level numbers index Rewards, and the page starts no lower than 1, so entry 0 is never
    // listed. With 21 entries and 5 rows, say, the highest start is 16 and the last page shows 16
    // to 20.
    roadFirst = std::clamp(roadFirst, 1, std::max(1, levels - kRoadRows));
    setText(roadHeader, t::tr(t::kRoadNow, road->CurrentProgress.y));
    for (int i = 0; i < kRoadRows; ++i) {
        const Row& r = roadRows[static_cast<std::size_t>(i)];
        int level = roadFirst + i;
        // A road shorter than one page leaves rows over, and these are hidden.
        show(r.root, level < levels);
        if (level >= levels) continue;
        const int from = road->MyConfig->GetLevelBounds(level).first;
        const int prevFrom = road->MyConfig->GetLevelBounds(level - 1).first;
        setText(r.title, t::tr(t::kRoadLevel, level) + "  " + rewardText(road->GetRewardItem(level)));
        setText(r.detail, t::tr(t::kRoadWins, from));
        // Each bar runs from the start of the level before to the start of its own level. If those
        // are 3 and 6 wins and the player has 4, it is one third full; the span of at least 1
        // avoids a division by zero when both starts are equal.
        float span = static_cast<float>(std::max(1, from - prevFrom));
        setFill(r.fill, static_cast<float>(road->CurrentProgress.y - prevFrom) / span);
        bool reached = level <= road->CurrentLevel;
        // A reached level missing from UnclaimedReward counts as already claimed, so the button
        // has three states: claim, claimed and locked.
        bool unclaimed = std::find(road->UnclaimedReward.begin(), road->UnclaimedReward.end(), level) !=
                         road->UnclaimedReward.end();
        if (reached && unclaimed)
            setButton(r, t::tr(t::kClaim), true, kGreen);
        else if (reached)
            setButton(r, t::tr(t::kClaimed), false, kGrey);
        else
            setButton(r, t::tr(t::kLockedRow), false, kGrey);
    }
    if (engine::Button* p = roadPrev.get()) p->interactable = roadFirst > 1;
    // Off once the page reaches the last entry: 16 + 5 is not below 21, so in the example above
    // the last page has no next one.
    if (engine::Button* n = roadNext.get()) n->interactable = roadFirst + kRoadRows < levels;
}

void MetaScreens::refreshBoxes() {
    MetaProgression* h = host.get();
    Vornkit::LootBoxController* b = h ? h->boxes.get() : nullptr;
    for (int i = 0; i < kBoxSlots; ++i) {
        const Row& r = boxRows[static_cast<std::size_t>(i)];
        Vornkit::FLootBoxPtr box =
            b && b->PlayerBoxes && static_cast<std::size_t>(i) < b->PlayerBoxes->Slots.size()
                ? b->PlayerBoxes->Slots[static_cast<std::size_t>(i)]
                : nullptr;
        // Rows past the player's number of slots are hidden, while an existing slot without a box
        // keeps its row and says that it is empty.
        show(r.root, b && b->PlayerBoxes && static_cast<std::size_t>(i) < b->PlayerBoxes->Slots.size());
        // The speed-up is switched off for every slot first, and only a running timer below turns
        // it on again. That way each other state is right without hiding it itself.
        show(r.speedUp.get() ? engine::Ref<engine::GameObject>(&r.speedUp->gameObject())
                             : engine::Ref<engine::GameObject>(),
             false);
        if (Vornkit::IsEmpty(box)) {
            setText(r.title, t::tr(t::kEmptySlot));
            setText(r.detail, "");
            setFill(r.fill, 0);
            if (engine::Button* btn = r.button.get()) btn->gameObject().setActive(false);
            continue;
        }
        setText(r.title, boxName(box->UID));
        // At least 1, as it divides the remaining time below, and also when the box has no
        // conditions.
        int total = box->OpenConditions ? std::max(1, box->OpenConditions->MaxAmount) : 1;
        switch (box->State) {
        case B::OPENING: {
            // secondsLeft brings the box's timer up to date, so it has to come before State is
            // looked at again below. With 900 of 3600 seconds left the bar stands at 0.75.
            int left = h->secondsLeft(i);
            setText(r.detail, t::tr(t::kOpensIn, Vornkit::TimerFormat::ShortTime(left)));
            setFill(r.fill, 1.f - static_cast<float>(left) / static_cast<float>(total));
            if (engine::Button* btn = r.button.get()) btn->gameObject().setActive(false);
            // The timer may have run out during that call. Then the box is offered for opening at
            // once, and setButton shows the button that was hidden just above.
            if (box->State == B::OPENING) {
                if (engine::Button* speed = r.speedUp.get()) speed->gameObject().setActive(true);
            } else {
                setButton(r, t::tr(t::kOpen), true, kGreen);
            }
            break;
        }
        case B::READY_TO_OPEN:
            setText(r.detail, t::tr(t::kReady));
            setFill(r.fill, 1);
            setButton(r, t::tr(t::kOpen), true, kGreen);
            break;
        default: {
            // A box that is neither opening nor ready still has to be started. When the limit of
            // boxes opening together is reached, the start button is disabled and the row says it
            // is waiting; supply boxes are exempt from that limit.
            bool limit = !box->IsSupply() && b->OpeningLimitReached();
            setText(r.detail, limit ? t::tr(t::kWaiting) : "");
            setFill(r.fill, 0);
            setButton(r, t::tr(t::kStart), !limit, limit ? kGrey : kGreen);
            break;
        }
        }
    }
}

void MetaScreens::refreshStats() {
    MetaProgression* h = host.get();
    const Vornkit::Stats* s = h ? h->stats.get() : nullptr;
    // Pairs each caption with the stored name of its stat, in display order. The array's size is
    // kStatLines, so a new line needs that constant raised and a matching layout element.
    const std::pair<const t::Sid*, const char*> lines[kStatLines] = {
        {&t::kStatLevelsWon, stat::kLevelsWon},   {&t::kStatKnockOffs, stat::kKnockOffs},
        {&t::kStatBestStreak, stat::kBestStreak}, {&t::kStatKicks, stat::kKicks},
        {&t::kStatPunches, stat::kPunches},       {&t::kStatSkills, stat::kSkillsUsed},
    };
    for (int i = 0; i < kStatLines; ++i) {
        // Without loaded stats the lines show 0 rather than staying empty.
        int value = s ? s->Get_INT(lines[i].second) : 0;
        setText(statLines[static_cast<std::size_t>(i)],
                t::tr(*lines[i].first) + ":  " + std::to_string(value));
    }
}

void MetaScreens::flyCoins(int amount) {
    // moneyTarget is where the coins fly to; while it is not set, or for an amount of zero or
    // less, there is no effect.
    engine::Transform* to = moneyTarget.get();
    if (!to || amount <= 0) return;
    // A small node in the middle of the screens serves as the starting point. The amount given to
    // the effect is capped at 12, so 500 coins look like 12 and 5 look like 5; the money itself
    // was already added by credit().
    engine::GameObject& burst = node(transform(), "CoinsFly", {0.5f, 0.5f}, {0, 0}, {10, 10});
    burst.addComponent<Vornkit::UIResVFXBunch>().Init(
        Vornkit::ResItem{"Resource", "SOFT", std::min(amount, 12)}, to, engine::Vec3(0.f), 1.f);
}

} // namespace meta
