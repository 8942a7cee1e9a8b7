// The layer matrix, ignored collider pairs, and ray casts, sphere casts and overlaps with layer
// masks and the trigger choice.
#include "platform/physics/MeshCollider.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace {

using QueriesTest = tftest::PhysicsTest;

// Checks which colliders may meet and which ones queries return. The filter tests change the layer
// matrix or a single pair, step the world and judge by where the bodies end up: a unit crate on
// the floor has its centre at 0.5, so anything above 0.3 counts as resting. The query tests place
// shapes at known distances along an axis and compare names and distances, often without a step,
// since casts must see objects where code has just put them. Ignore settings go through static
// Physics calls, so tests that change them again do so by the same calls.
bool restsOnFloor(GameObject& crate) {
    return crate.transform().position().y > 0.3f;
}

TEST_F(QueriesTest, LayerMatrixDecidesWhoTouchesWhom) {
    auto& ground = floor();
    ground.setLayer(3);
    auto& sameLayer = box("Same", Vec3(-3, 1, 0));
    sameLayer.setLayer(3);
    auto& ignoredLayer = box("Ignored", Vec3(3, 1, 0));
    ignoredLayer.setLayer(15);
    // Leaving out the last argument means ignore. The check below asks with the layers the other
    // way round.
    Physics::ignoreLayerCollision(15, 3);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(3, 15)) << "symmetric";
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(3, 3));
    steps(60);
    EXPECT_TRUE(restsOnFloor(sameLayer));
    EXPECT_LT(ignoredLayer.transform().position().y, -1.f) << "falls through";
    // A layer change takes effect at once, also for a pair that already overlaps.
    Physics::ignoreLayerCollision(15, 3, false);
    sameLayer.setLayer(15);
    // The crate is already resting on the floor when its layer pair becomes ignored, so a live
    // contact has to be dropped. A filter consulted only when pairs form would leave the crate
    // standing at 0.5.
    Physics::ignoreLayerCollision(15, 3, true);
    steps(30);
    EXPECT_LT(sameLayer.transform().position().y, 0.f);
    // Layers are bits of an int mask, so 40 has no place in it; the call changes nothing and
    // leaves a log line.
    Physics::ignoreLayerCollision(40, 3);
    EXPECT_TRUE(log.contains("Physics.ignoreLayerCollision: layer 40 is outside 0..31; ignored"));
}

TEST_F(QueriesTest, IgnoringOnePairOfCollidersIsSwitchableAtRunTime) {
    auto& ground = floor();
    auto& ghost = box("Ghost", Vec3(0, 0.5f, 0));
    auto& other = box("Other", Vec3(3, 0.5f, 0));
    // Lets the contacts form first, so that the ignore has to break one that exists.
    steps(10);
    auto* floorCol = ground.getComponent<BoxCollider>();
    Physics::ignoreCollision(*ghost.getComponent<BoxCollider>(), *floorCol);
    // Asked with the two colliders swapped: the pair has no order.
    EXPECT_TRUE(Physics::getIgnoreCollision(*floorCol, *ghost.getComponent<BoxCollider>()));
    steps(20);
    EXPECT_LT(ghost.transform().position().y, 0.f) << "sinks into the floor it ignores";
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.02f) << "others still stand on it";
    Physics::ignoreCollision(*ghost.getComponent<BoxCollider>(), *floorCol, false);
    // By now the crate is well below its resting height. Lifting it before the next step means the
    // renewed pair is never resolved from that deep overlap.
    ghost.transform().setPosition(Vec3(0, 2, 0));
    steps(60);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.02f) << "stands on it again";
}

// Ignored pairs never reach the broadphase's pair list, so letting go of one must pair up two
// colliders that already overlap and stand still; ignoring it again, and destroying one of the
// two, must separate them for good.
TEST_F(QueriesTest, IgnoreLetGoWhileOverlappingPushesApartWithoutAnyMove) {
    auto& a = box("A", Vec3(0, 5, 0));
    auto& b = box("B", Vec3(0.5f, 5, 0));
    // Without gravity or starting speed, only a collision response can change the distance between
    // the two.
    for (GameObject* go : {&a, &b})
        go->getComponent<Rigidbody>()->setUseGravity(false);
    auto* ca = a.getComponent<BoxCollider>();
    auto* cb = b.getComponent<BoxCollider>();
    Physics::ignoreCollision(*ca, *cb); // before either body is built
    steps(10);
    EXPECT_FLOAT_EQ(b.transform().position().x - a.transform().position().x, 0.5f) << "nothing pushes";
    Physics::ignoreCollision(*ca, *cb, false);
    steps(20);
    // Unit boxes just touch at 1 m between centres, so 0.9 means the half-metre overlap is nearly
    // gone.
    EXPECT_GT(b.transform().position().x - a.transform().position().x, 0.9f) << "pushed apart";
    EXPECT_FALSE(Physics::getIgnoreCollision(*ca, *cb));

    // The push may have left the boxes drifting apart. That speed has to go, or the later distance
    // check would mistake it for a push.
    a.getComponent<Rigidbody>()->setVelocity(Vec3(0));
    b.getComponent<Rigidbody>()->setVelocity(Vec3(0));
    b.transform().setPosition(a.transform().position() + Vec3(0.5f, 0, 0));
    // One step gives the broadphase a real pair, so the next call has to remove it rather than
    // prevent it.
    steps(1);
    Physics::ignoreCollision(*cb, *ca, true); // while the pair exists
    // Measured after that step, which may already have pushed a little; the tolerance leaves room
    // for what speed remains.
    const float gap = b.transform().position().x - a.transform().position().x;
    steps(10);
    EXPECT_NEAR(b.transform().position().x - a.transform().position().x, gap, 0.05f) << "no longer pushes";

    auto& c = box("C", Vec3(10, 5, 0));
    // C shares an ignored pair with A, so clearing up after C touches A's records too. The pair of
    // A and B must survive that.
    Physics::ignoreCollision(*c.getComponent<BoxCollider>(), *ca);
    destroy(&c);
    steps(1);
    EXPECT_TRUE(Physics::getIgnoreCollision(*ca, *cb)) << "other pairs of A are kept";
}

// A fighter's bones ignore each other and are often switched off before the fighter is
// destroyed: however a collider goes away, its ignored pairs go with it, so that a level loaded
// again and again holds no more of them than the first.
TEST_F(QueriesTest, IgnoredPairsGoAwayWithTheirColliders) {
    auto& keeper = box("Keeper", Vec3(20, 5, 0));
    auto* kept = keeper.getComponent<BoxCollider>();
    // The counts are compared with this starting point and not with zero, so records that already
    // exist do not matter.
    const Physics::IgnoreRecords before = Physics::ignoreRecords();
    // Repeating the whole cycle makes any leftover record add up from round to round.
    for (int round = 0; round < 3; ++round) {
        for (int how = 0; how < 3; ++how) { // destroyed enabled, switched off first, object inactive first
            auto& a = box("A", Vec3(0, 5, 0));
            auto& b = box("B", Vec3(3, 5, 0));
            auto* ca = a.getComponent<BoxCollider>();
            auto* cb = b.getComponent<BoxCollider>();
            Physics::ignoreCollision(*ca, *cb);
            // The keeper outlives every round, so a record kept on the surviving side of a pair
            // would be noticed.
            Physics::ignoreCollision(*ca, *kept);
            Physics::ignoreCollision(*cb, *kept);
            // This pair is let go by hand, so destroying B later must not take it off the count a
            // second time.
            Physics::ignoreCollision(*cb, *kept, false);
            steps(1);
            if (how == 1) ca->setEnabled(false), cb->setEnabled(false);
            if (how == 2) a.setActive(false), b.setActive(false);
            // The switched-off colliders go through a full step before they are destroyed, so
            // switching off and destroying are handled as separate events.
            steps(1);
            destroy(&a);
            destroy(&b);
            steps(1);
        }
        const Physics::IgnoreRecords now = Physics::ignoreRecords();
        EXPECT_EQ(now.pairs, before.pairs) << "round " << round;
        EXPECT_EQ(now.holders, before.holders) << "round " << round;
    }
}

TEST_F(QueriesTest, RaycastFindsTheClosestHitHonouringMasksAndTriggers) {
    auto& near = box("Near", Vec3(0, 0, 2), Vec3(1), false);
    near.setLayer(1);
    auto& zone = box("Zone", Vec3(0, 0, 4), Vec3(1), false);
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    auto& far = box("Far", Vec3(0, 0, 6), Vec3(1), false);
    far.setLayer(2);
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected; // nullptr: no hit
        float distance;
    };
    // Each shape's near face is half a metre before its centre, so 2, 4 and 6 give 1.5, 3.5 and
    // 5.5. Masking out layer 1 removes Near; then the trigger choice alone decides between passing
    // through Zone to Far and stopping at Zone.
    const Case cases[] = {
        {LayerMask::kEverything, QueryTriggerInteraction::Ignore, "Near", 1.5f},
        {~LayerMask::layer(1), QueryTriggerInteraction::Ignore, "Far", 5.5f},
        {~LayerMask::layer(1), QueryTriggerInteraction::Collide, "Zone", 3.5f},
        {LayerMask::layer(2), QueryTriggerInteraction::Collide, "Far", 5.5f},
        {LayerMask::layer(7), QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, c.mask, c.triggers);
        // Fatal, because the checks below follow hit.collider, which is meaningful only after a
        // hit.
        ASSERT_EQ(found, c.expected != nullptr) << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along +z with unit length, so the hit's z equals
        // its distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
    // Near's face is at 1.5, just out of reach of 1.4.
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 1.4f)) << "too short";
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, -1), 100)) << "wrong way";
}

// A body's colliders may sit on different layers: a query for one layer still finds that part of
// the body, behind a part on a layer it skips.
TEST_F(QueriesTest, QueriesFindTheBodyPartOnTheirLayer) {
    auto& body = box("Near part", Vec3(0, 0, 2));
    body.setLayer(1);
    // Keeps the body from falling during the step, so the distances stay exact.
    body.getComponent<Rigidbody>()->setIsKinematic(true);
    auto& far = GameObject::create("Far part");
    far.transform().setParent(&body.transform());
    far.transform().setPosition(Vec3(0, 0, 4));
    far.setLayer(2);
    // It has no Rigidbody of its own, so this collider becomes part of the parent's body.
    far.addComponent<BoxCollider>();
    steps(1);
    RaycastHit hit;
    // The ray first crosses the near part, z 1.5 to 2.5, which belongs to the same body. A query
    // that kept one hit per body before applying the mask would find nothing.
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, LayerMask::layer(2)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far part");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    ASSERT_TRUE(Physics::sphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), hit, 100, LayerMask::layer(2)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far part");
    EXPECT_EQ(Physics::overlapSphere(Vec3(0, 0, 4), 0.3f, LayerMask::layer(2)).size(), 1u);
    // The body does overlap this sphere, but only with its layer 1 part, so the mask must be
    // applied to each collider and not to the body.
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0, 0, 2), 0.3f, LayerMask::layer(2)).empty());
    EXPECT_EQ(Physics::overlapSphere(Vec3(0, 0, 2), 0.3f, LayerMask::layer(1)).size(), 1u);
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100, LayerMask::layer(3)));
}

// The boxes are created at 6, 2 and 4 m, so the expected order can come only from sorting by
// distance.
TEST_F(QueriesTest, RaycastAllListsEveryColliderNearestFirst) {
    box("A", Vec3(0, 0, 6), Vec3(1), false);
    box("B", Vec3(0, 0, 2), Vec3(1), false);
    auto& body = box("Body", Vec3(0, 0, 4));
    body.getComponent<Rigidbody>()->setIsKinematic(true);
    auto hits = Physics::raycastAll(Vec3(0), Vec3(0, 0, 1), 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "B");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Body");
    EXPECT_EQ(hits[1].rigidbody, body.getComponent<Rigidbody>());
    EXPECT_EQ(hits[2].collider->gameObject().name(), "A");
}

TEST_F(QueriesTest, SphereCastAndOverlapSphere) {
    box("Wall", Vec3(0, 0, 5), Vec3(4, 4, 1), false);
    auto& post = box("Post", Vec3(1.2f, 0, 2), Vec3(0.2f, 4, 0.2f), false);
    post.setLayer(4);
    RaycastHit hit;
    // A ray slips past the post; a sphere of radius 0.5 does not.
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 100));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    // The sphere reaches x = 0.8 + 0.5 = 1.3, past the post's side at 1.1; a ray from the same
    // start would miss by 0.3.
    ASSERT_TRUE(Physics::sphereCast(Vec3(0.8f, 0, 0), 0.5f, Vec3(0, 0, 1), hit, 100));
    EXPECT_EQ(hit.collider->gameObject().name(), "Post");
    ASSERT_TRUE(Physics::sphereCast(Vec3(0.8f, 0, 0), 0.5f, Vec3(0, 0, 1), hit, 100, ~LayerMask::layer(4)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    // The distance is how far the centre travels, 4.5 - 0.5 = 4, whereas the hit point lies on the
    // wall's face at 4.5.
    EXPECT_NEAR(hit.distance, 4.f, 0.02f) << "the sphere's centre stops half a metre before the wall";
    EXPECT_NEAR(hit.point.z, 4.5f, 0.02f);

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->gameObject().name());
        return out;
    };
    // Post is the nearer one, about 1.14 m from the centre against 1.3 m for Wall, yet it comes
    // second: unlike raycastAll, the overlap list is not sorted by distance.
    EXPECT_EQ(names(Physics::overlapSphere(Vec3(0.8f, 0, 3.2f), 1.6f)),
              (std::vector<std::string>{"Wall", "Post"}));
    EXPECT_EQ(names(Physics::overlapSphere(Vec3(0.8f, 0, 3.2f), 1.6f, LayerMask::layer(4))),
              (std::vector<std::string>{"Post"}));
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0, 0, -3), 1.f).empty());
    // A cast that starts inside a collider does not report it.
    ASSERT_TRUE(Physics::sphereCast(Vec3(1.2f, 0, 2), 0.2f, Vec3(0, 0, 1), hit, 100));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

TEST_F(QueriesTest, QueriesSeeObjectsMovedByCodeAndTriangleMeshes) {
    auto& arena = GameObject::create("Arena");
    // Four corners of a 10 m square, then three index triples. The first two triangles cover the
    // square; the third names vertex 7, which does not exist, and is dropped without losing the
    // others.
    arena.addComponent<MeshCollider>().setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                               {0, 2, 1, 0, 3, 2, 0, 1, 7});
    EXPECT_TRUE(log.contains(
        "Arena: mesh collider dropped 1 bad triangle(s) (index out of range, non-finite or degenerate)"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(1, 3, 1), Vec3(0, -1, 0), hit, 10));
    EXPECT_NEAR(hit.distance, 3.f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
    // No step follows the move, so the next cast must pick up the new height by itself: 3 - 1 = 2.
    arena.transform().setPosition(Vec3(0, 1, 0));
    ASSERT_TRUE(Physics::raycast(Vec3(1, 3, 1), Vec3(0, -1, 0), hit, 10));
    EXPECT_NEAR(hit.distance, 2.f, 1e-4f);
    // And a ball dropped on the mesh comes to rest on it.
    auto& ball = sphere("Ball", Vec3(0, 3, 0), 0.5f);
    steps(100);
    // The mesh is now at y = 1, and the ball's radius adds 0.5.
    EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.03f);
}

} // namespace
