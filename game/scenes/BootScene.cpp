#include "framework/ui/GameNotificationsManager.h"
#include "framework/ui/Locale.h"
#include "framework/ui/UISafeArea.h"
#include "game/flow/GameInstance.h"
#include "game/flow/LoadingGameMode.h"
#include "game/menu/MenuTexts.h"
#include "game/scenes/FrameworkAudio.h"
#include "game/scenes/GameScenes.h"
#include "platform/assets/UiLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace scenes {
namespace {

engine::RectTransform& stretchedChild(engine::Transform& parent, const char* name) {
    engine::GameObject& go = engine::GameObject::create(name, &parent);
    auto& rect = go.addComponent<engine::RectTransform>();
    rect.stretchToParent();
    return rect;
}

// A bold outlined label placed and worded (its text id) as the boot layout says.
engine::Text& addTitle(engine::Transform& parent, const engine::UiLayout& layout, const char* key,
                       engine::Color color) {
    auto& label = layout.create(parent, key).addComponent<engine::Text>();
    menu_text::bind(label, layout.textId(key));
    label.fontSize = layout.fontSize(key);
    label.style = engine::FontStyle::Bold;
    label.color = color;
    label.outline = true;
    return label;
}

} // namespace

// The boot scene: the persistent game manager and the loading screen with its bar.
void buildBootScene() {
    Vornkit::GameNotificationsManager::CountVisit(); // the game starts: the player is here
    engine::GameObject& manager = engine::GameObject::create("GameInstance");
    manager.addComponent<GameInstance>();
    ensureFrameworkAudio();
    addSceneAudio();

    engine::GameObject& screen = engine::GameObject::create("LoadingScreen");
    screen.addComponent<engine::Canvas>();
    auto& background =
        stretchedChild(screen.transform(), "Background").gameObject().addComponent<engine::Image>();
    background.color = engine::Color::rgba8(38, 52, 92);
    const engine::UiLayout layout = engine::UiLayout::load("boot", [](const std::string& id) {
                                        return menu_text::find(id) != nullptr;
                                    }).value_or(engine::UiLayout{});
    engine::Transform& safe = Vornkit::UISafeArea::panel(screen.transform());
    // The player's language table is read before the screen is first drawn, so the loading text
    // is in their language from the start; the game scene reads its own.
    screen.addComponent<Vornkit::Locale>().InitNow();
    addTitle(safe, layout, "Title", engine::Color::rgba8(255, 196, 64));
    addTitle(safe, layout, "Loading", engine::Color{1, 1, 1, 1});

    auto& slider = engine::Slider::create(safe, {0.f, -600.f}, {800.f, 60.f});
    layout.place(*slider.getComponent<engine::RectTransform>(), "Slider");
    slider.setRange(0.f, 1.f);
    slider.setInteractable(false); // it shows the loading, a finger does not move it
    auto& loading = screen.addComponent<LoadingGameMode>();
    loading.m_progressSlider = &slider;
}

} // namespace scenes
