/*
 * Builds a ring of four hidden stars over a fighter's head, lights them one by one and keeps the
 * ring turning. The builder replays past upgrades through the same UpgradeMe that later upgrades
 * use, so the counter and the lit stars stay in step.
 */
#include "game/menu/HeadStars.h"
#include "game/state/StoredNumbers.h"

#include "game/combat/Redirector.h"
#include "game/menu/MenuUI.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <string>

void HeadStars::UpgradeMe() {
    int old = upgrade++;
    // The old count is the index of the star to light; past the fourth the counter still rises but
    // nothing lights.
    if (old < 0 || old > 3 || old >= static_cast<int>(stars.size())) return;
    if (engine::GameObject* star = stars[static_cast<std::size_t>(old)].get()) star->setActive(true);
}

void HeadStars::update() {
    engine::Quat turn = engine::math::euler(rotation * engine::Time::deltaTime());
    engine::Transform& t = transform();
    // Multiplying on the right turns about the ring's own axes, on the left about the world's.
    if (space == Space::Self)
        t.setRotation(t.rotation() * turn);
    else
        t.setRotation(turn * t.rotation());
}

HeadStars* addHeadStars(Redirector& player, MenuUI& menu) {
    engine::Transform* head = player.headPoint();
    if (!head) return nullptr;
    engine::GameObject& ring = engine::GameObject::create("HeadStars", head);
    ring.transform().setLocalPosition({0, 0.5f, 0});
    HeadStars& stars = ring.addComponent<HeadStars>();
    stars.space = HeadStars::Space::World;
    auto mesh = engine::Mesh::sphere(0.08f, 12, 8);
    auto gold = engine::Material::toon({1, 0.85f, 0.2f, 1}, 2.f);
    for (int i = 0; i < 4; ++i) {
        // Quarter turns on a 0.28 circle: star 0 sits at z 0.28, star 1 at x 0.28.
        float angle = glm::radians(90.f * static_cast<float>(i));
        engine::GameObject& star = engine::GameObject::create("Star" + std::to_string(i), &ring.transform());
        star.transform().setLocalPosition({0.28f * std::sin(angle), 0, 0.28f * std::cos(angle)});
        auto& r = star.addComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        r.setSharedMaterial(gold);
        star.setActive(false);
        stars.stars.push_back(&star);
    }
    int bought = MenuUI::levelFor(stored::kPowerMultiple.readFloat()) +
                 MenuUI::levelFor(stored::kDefenceMultiple.readFloat());
    // Capped at four: levels 3 and 2 make 5, yet only four stars light.
    for (int i = 0; i < bought && i < 4; ++i)
        stars.UpgradeMe();
    menu.headStars = &stars;
    return &stars;
}
