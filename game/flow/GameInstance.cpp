/*
 * Subscribes to the loading screen's completion event, runs its loading task and then opens the
 * scene held in nextScene; when no loading screen is found, that scene opens at once.
 */
#include "game/flow/GameInstance.h"

#include "game/flow/LoadingGameMode.h"
#include "platform/scene/World.h"

void GameInstance::start() {
    if (Instance.get() != this) return; // a duplicate that is removing itself
    LoadingGameMode* loading = engine::findObjectOfType<LoadingGameMode>(true);
    if (!loading) {
        onLoadComplete();
        return;
    }
    loading_ = loading;
    // Subscribing comes before the task starts, so even a load that completes immediately reaches
    // the handler.
    loadHandle_ = loading->EventOnLoadComplete.subscribe([this](LoadingGameMode&) { onLoadComplete(); });
    engine::startFree(loading->LoadTask());
}

void GameInstance::onLoadComplete() {
    if (LoadingGameMode* loading = loading_.get()) loading->EventOnLoadComplete.unsubscribe(loadHandle_);
    loading_.reset();
    engine::World::current().loadScene(nextScene.value());
}
