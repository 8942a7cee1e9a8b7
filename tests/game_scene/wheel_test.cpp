// The reward wheel of the real game scene: whatever angle it stops at, the multiplier paid is the
// one whose label is under the pointer; the labels stay on the disc as it turns, and the pointer
// never covers one of them.
#include "game/flow/ClaimUI.h"
#include "game/flow/RouletteUI.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game_scene/GameSceneTest.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using gametest::GameSceneTest;

engine::Vec2 centreOf(const engine::RectTransform& r) {
    auto c = r.screenCorners();
    return (c[0] + c[2]) * 0.5f;
}

// The upright box a label's text is drawn in: its rectangle's size, centred on its centre.
engine::ScreenRect drawnBox(const engine::RectTransform& r) {
    engine::Vec2 size = r.rectSize() * r.transform().lossyScale().y;
    engine::Vec2 c = centreOf(r);
    return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(GameSceneTest, TheWheelPaysTheMultiplierUnderThePointerAtEveryStopAngle) {
    openScene(0);
    RouletteUI& wheel = *ClaimUI::Instance->roulette;
    ClaimUI::Instance->claimUI->setActive(true);
    wheel.Stop();
    engine::Transform& disc = *wheel.spin;
    const auto& sectors = wheel.multiplesSections;
    ASSERT_EQ(sectors.size(), 8u);
    std::vector<engine::RectTransform*> labels;
    for (engine::Transform* child : disc.children())
        if (child->gameObject().getComponent<engine::Text>())
            labels.push_back(child->gameObject().getComponent<engine::RectTransform>());
    ASSERT_EQ(labels.size(), sectors.size());
    engine::RectTransform& pointer =
        *disc.parent()->find("Pointer")->gameObject().getComponent<engine::RectTransform>();
    const engine::Vec2 middle = centreOf(*disc.gameObject().getComponent<engine::RectTransform>());
    const engine::Vec2 up = glm::normalize(centreOf(pointer) - middle);

    // Each sector's middle, just either side of each border, and the borders themselves (a
    // half-way angle rounds to the even sector).
    std::vector<float> angles;
    for (int i = 0; i < 8; ++i)
        for (float off : {0.f, 10.f, 22.4f, 22.5f, 22.6f, -22.4f})
            angles.push_back(static_cast<float>(i) * 45.f + off);
    for (float angle : angles) {
        SCOPED_TRACE("angle " + std::to_string(angle));
        disc.setLocalEulerAngles({0, 0, angle});
        engine::Canvas::layoutAll();
        // The label nearest the pointer's direction from the wheel's middle.
        const engine::RectTransform* under = nullptr;
        float best = -2.f, radius = 0;
        for (const engine::RectTransform* l : labels) {
            engine::Vec2 d = centreOf(*l) - middle;
            radius = std::max(radius, glm::length(d));
            float along = glm::dot(glm::normalize(d), up);
            if (along > best) best = along, under = l;
            EXPECT_FALSE(overlap(drawnBox(*l), pointer.screenRect()))
                << "the pointer covers " << l->getComponent<engine::Text>()->text;
        }
        for (const engine::RectTransform* l : labels)
            EXPECT_NEAR(glm::length(centreOf(*l) - middle), radius, 0.5f) << "every label stays on the disc";
        EXPECT_LT(radius, disc.gameObject().getComponent<engine::RectTransform>()->rectSize().x *
                              disc.lossyScale().x * 0.5f);
        const float half = std::fmod(std::fmod(angle, 45.f) + 45.f, 45.f);
        if (std::abs(half - 22.5f) < 1e-3f) {
            EXPECT_EQ(wheel.section() % 2, 0) << "a half-way angle takes the even sector";
            continue; // two labels stand equally near the pointer
        }
        ASSERT_TRUE(under);
        EXPECT_EQ(under->getComponent<engine::Text>()->text, "x" + std::to_string(wheel.Multiple()))
            << "paid x" << wheel.Multiple();
    }
}

} // namespace
