// The fight camera in the real game scene: it follows the player's ragdoll once it is knocked down,
// and it keeps the arena's near edge in the picture, above the joystick, as the player backs
// towards it.
#include "game/combat/CameraFollow.h"
#include "game/combat/FightReferee.h"
#include "game/combat/HitControllerUnit.h"
#include "game/skills/NinjaSkill.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "tests/game_scene/GameSceneTest.h"

#include <cmath>

namespace {

using engine::Vec3;
using gametest::GameSceneTest;

class CameraTest : public GameSceneTest {
  protected:
    engine::Transform& camera() { return engine::Camera::main()->transform(); }
    FighterController& fighter() { return *FighterController::Main; }
    // The first point behind `from` (towards the camera, along -z) with no floor under it.
    static float edgeBehind(Vec3 from) {
        const int floors = FightReferee::current()->floorMask;
        for (float d = 0.05f; d < 20.f; d += 0.05f)
            if (!engine::Physics::raycast({from.x, 1.f, from.z - d}, {0, -1, 0}, 3.f, floors))
                return from.z - d;
        return -1e9f;
    }
};

TEST_F(CameraTest, TheCameraFollowsAKnockedDownBodyAsItSlides) {
    startFight(0);
    frames(30);
    HitControllerUnit& h = *fighter().hitController;
    h.Die();
    const float bodyX = fighter().transform().position().x;
    // The ragdoll is thrown sideways and slides; the body it fell from waits where it was.
    for (engine::Rigidbody* rb :
         h.rootBone()->parent()->gameObject().getComponentsInChildren<engine::Rigidbody>())
        rb->setVelocity(Vec3(3.f, 1.f, 0));
    frames(30);
    ASSERT_TRUE(h.IsDead()) << "still down";
    EXPECT_NEAR(fighter().transform().position().x, bodyX, 0.05f);
    const float slid = h.rootBone()->position().x - bodyX;
    EXPECT_GT(slid, 0.3f) << "the body has slid away from where it fell";
    EXPECT_GT(camera().position().x - bodyX, slid * 0.5f)
        << "the camera goes after the body, not where it fell";
}

TEST_F(CameraTest, TheNearEdgeStaysInViewAboveTheJoystickAsThePlayerBacksTowardsIt) {
    startFight(0);
    frames(10);
    struct Case {
        float edgeBehind; // metres between the player and the near edge
        float lowestView; // the edge no lower than this in the picture (0 bottom, 1 top)
    };
    for (Case c : {Case{2.f, 0.3f}, Case{1.f, 0.3f}, Case{0.4f, 0.3f}}) {
        SCOPED_TRACE(c.edgeBehind);
        Vec3 p = fighter().transform().position();
        const float edge = edgeBehind(p);
        ASSERT_GT(edge, -100.f) << "the arena has a near edge";
        teleportFighter(fighter(), {p.x, p.y, edge + c.edgeBehind});
        frames(150); // the camera settles
        const float z = edgeBehind(fighter().transform().position());
        Vec3 seen = engine::Camera::main()->worldToViewportPoint({fighter().transform().position().x, 0, z});
        EXPECT_GT(seen.y, c.lowestView) << "the near edge is in view, above the joystick";
        EXPECT_LT(seen.y, 0.6f) << "and the player is still in front of the camera";
    }
}

} // namespace
