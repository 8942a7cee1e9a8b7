#include "game/flow/GameInstance.h"
#include "game/flow/LoadingGameMode.h"
#include "game/scenes/GameScenes.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"

namespace scenes {

// The boot scene: the persistent game manager and the loading screen with its bar.
void buildBootScene() {
    engine::GameObject& manager = engine::GameObject::create("GameInstance");
    manager.addComponent<GameInstance>();

    engine::GameObject& screen = engine::GameObject::create("LoadingScreen");
    engine::GameObject& bar = engine::GameObject::create("ProgressBar", &screen.transform());
    auto& slider = bar.addComponent<engine::Slider>();
    slider.setRange(0.f, 1.f);
    auto& loading = screen.addComponent<LoadingGameMode>();
    loading.m_progressSlider = &slider;
}

} // namespace scenes
