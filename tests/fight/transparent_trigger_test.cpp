// Scenery in front of the player fades while the player stands in its trigger, and comes back.
#include "game/combat/TransparentTrigger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

using TransparentTriggerTest = tftest::EngineTest;

// Drives a tagged body through a trigger volume in frames of 0.02 s and reads the wall's fade at
// each stage. The body starts outside the zone, moves to its centre and leaves again, so one run
// covers the opaque, fading, transparent and returning states. Each stage starts from the alpha
// the one before it left.
TEST_F(TransparentTriggerTest, FadesWhileThePlayerIsInsideAndReturnsWithinZeroToOne) {
    GameObject& wall = GameObject::create("Wall");
    auto& mesh = wall.addComponent<MeshRenderer>();
    mesh.mesh = Mesh::box();
    mesh.setSharedMaterial(std::make_shared<Material>());
    GameObject& zone = GameObject::create("Zone");
    zone.addComponent<BoxCollider>().setIsTrigger(true);
    auto& fade = zone.addComponent<TransparentTrigger>();
    fade.targetmesh = &mesh;

    GameObject& player = GameObject::create("PlayerBody");
    player.setTag("Player");
    player.transform().setPosition({0, 0, 5});
    auto& body = player.addComponent<Rigidbody>();
    // Kinematic, so only setPosition moves the body and gravity cannot pull it out of the zone.
    body.setIsKinematic(true);
    player.addComponent<SphereCollider>().setRadius(0.3f);

    frames(10, 0.02f);
    EXPECT_FLOAT_EQ(fade.meshcolor.a, 1.f) << "stays opaque while nobody is inside";
    player.transform().setPosition({0, 0, 0});
    frames(20, 0.02f);
    EXPECT_TRUE(fade.goTrans);
    EXPECT_LT(fade.meshcolor.a, 0.6f);
    frames(60, 0.02f);
    // After 80 frames, 1.6 s, alpha rests at exactly 0, so the way back starts from there.
    EXPECT_FLOAT_EQ(fade.meshcolor.a, 0.f);
    EXPECT_FLOAT_EQ(mesh.material().color().a, 0.f);
    player.transform().setPosition({0, 0, 5});
    frames(5, 0.02f);
    EXPECT_FALSE(fade.goTrans);
    EXPECT_GT(fade.meshcolor.a, 0.f) << "fades back at once, however long the player stood inside";
    frames(60, 0.02f);
    EXPECT_FLOAT_EQ(fade.meshcolor.a, 1.f);
}

} // namespace
