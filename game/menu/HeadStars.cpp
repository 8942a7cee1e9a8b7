#include "game/menu/HeadStars.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

void HeadStars::UpgradeMe() {
    int old = upgrade++;
    if (old < 0 || old > 3 || old >= static_cast<int>(stars.size())) return;
    if (engine::GameObject* star = stars[static_cast<std::size_t>(old)].get()) star->setActive(true);
}

void HeadStars::update() {
    engine::Quat turn = engine::math::euler(rotation * engine::Time::deltaTime());
    engine::Transform& t = transform();
    if (space == Space::Self)
        t.setRotation(t.rotation() * turn);
    else
        t.setRotation(turn * t.rotation());
}
