// Shadows in the real game scene: from behind the player the distance to a fighter or a crate is
// read from the spots on the floor, so every fighter has one under its hip, head, hands and feet,
// and every loose object one under itself.
#include "game/combat/Barrel.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Nice.h"
#include "platform/render/BlobShadow.h"
#include "tests/game_scene/GameSceneTest.h"

#include <set>

namespace {

using gametest::GameSceneTest;

class ShadowsTest : public GameSceneTest {
  protected:
    // The transforms that `go`'s shadows follow (its own for one that follows nothing).
    static std::set<const engine::Transform*> shaded(engine::GameObject& go) {
        std::set<const engine::Transform*> out;
        for (engine::BlobShadow* s : go.getComponents<engine::BlobShadow>())
            out.insert(s->follow ? s->follow.get() : &s->transform());
        return out;
    }
};

TEST_F(ShadowsTest, EveryFighterAndLooseObjectHasAShadowOnTheFloor) {
    for (int at : {2, 6}) { // the barrel; the crates
        SCOPED_TRACE(at);
        startFight(at);
        std::vector<Redirector*> fighters{&player()};
        for (std::size_t i = 0; i < level().enemies.size(); ++i)
            fighters.push_back(&enemy(int(i)));
        for (Redirector* r : fighters) {
            HitControllerUnit& h = *r->hitController;
            const auto spots = shaded(r->gameObject());
            EXPECT_TRUE(spots.count(h.rootBone())) << r->gameObject().name() << ": under the hip";
            EXPECT_TRUE(spots.count(h.head.get())) << r->gameObject().name() << ": under the head";
            EXPECT_EQ(spots.size(), 6u) << r->gameObject().name() << ": hip, head, hands and feet";
        }
        int loose = 0;
        engine::World::current().forEachObject([&](engine::GameObject& go) {
            if (!go.getComponent<Nice>() && !go.getComponent<Barrel>()) return;
            ++loose;
            EXPECT_EQ(shaded(go).size(), 1u) << go.name();
        });
        EXPECT_GT(loose, 0);
    }
}

} // namespace
