/*
 * Activates the social SDK at once if it is already initialised, otherwise from the init callback.
 */
#include "game/menu/FBInitialize.h"

#include "platform/scene/Time.h"
#include "platform/services/SocialSdk.h"

void FBInitialize::awake() {
    if (engine::SocialSdk::isInitialized())
        engine::SocialSdk::activateApp();
    else
        engine::SocialSdk::init(&FBInitialize::initCallback, &FBInitialize::onHideUnity);
}

void FBInitialize::initCallback() {
    if (engine::SocialSdk::isInitialized()) engine::SocialSdk::activateApp();
}

void FBInitialize::onHideUnity(bool isGameShown) {
    // Coming back sets the scale to 1, whatever it was before.
    engine::Time::setTimeScale(isGameShown ? 1.f : 0.f);
}
