/*
 * Activates the app at once when the SDK is already initialised; otherwise starts it and leaves
 * activation to the callback, which checks the state again.
 */
#include "game/menu/FBInitialize.h"

#include "game/menu/PauseScreen.h"
#include "platform/services/SocialSdk.h"

void FBInitialize::awake() {
    if (engine::SocialSdk::isInitialized())
        engine::SocialSdk::activateApp();
    else
        engine::SocialSdk::init(&FBInitialize::initCallback, &FBInitialize::onHideGame);
}

void FBInitialize::initCallback() {
    if (engine::SocialSdk::isInitialized()) engine::SocialSdk::activateApp();
}

void FBInitialize::onHideGame(bool isGameShown) {
    // The SDK reports "shown" while the pause screen takes "hidden", hence the negation.
    PauseScreen::setBackground(!isGameShown);
}
