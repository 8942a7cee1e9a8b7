/*
 * Enabling picks a look only while idSkin is -1; a fixed one is worn through Init, and both need a
 * SkinChanger beside them.
 */
#include "game/menu/RandomSkin.h"

#include "game/menu/SkinChanger.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"

void RandomSkin::onEnable() {
    if (idSkin != -1) return;
    if (auto* changer = getComponent<Scripts::other::SkinChanger>())
        changer->SwitchSkin(engine::Random::range(0, kLooks));
}

void RandomSkin::Init() {
    if (auto* changer = getComponent<Scripts::other::SkinChanger>()) changer->SwitchSkin(idSkin);
}
