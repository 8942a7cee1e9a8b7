// Contact and trigger callbacks: the begin / stay / end sequence, what a Collision carries, who
// gets callbacks, and objects switched off or destroyed while touching.
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "tests/physics/PhysicsFixture.h"

#include <algorithm>

using namespace engine;
using tftest::CallbackRecorder;

namespace {

using ContactsTest = tftest::PhysicsTest;

// The tests build a small world, advance it a number of steps and compare what was reported or
// where things ended up. CallbackRecorder components append lines such as "A enter B", receiver
// first, to one vector that belongs to the test, so both sides of a touch share a single ordered
// history. Tests filter that history by receiver and collapse repeats, which makes a touch of
// unknown length comparable with a short fixed list. Tests that loop over cases reset the world
// for each one and must then build the floor and bodies again.
std::vector<std::string> only(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can only match at the start, so this is a starts-with
    // test. Callers pass "A " with the space so that a longer name beginning with A would not
    // match.
    for (const auto& e : events)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

// Collapses runs of the same event: "A stay B" ×5 becomes one entry.
std::vector<std::string> runs(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    // Only neighbours are compared: enter, stay, stay, exit, enter keeps its second enter, so an
    // unexpected second touch still shows. The empty check comes first because back() needs an
    // element.
    for (const auto& e : events)
        if (out.empty() || out.back() != e) out.push_back(e);
    return out;
}

TEST_F(ContactsTest, TwoBoxesThatTouchAndPartBeginStayAndEnd) {
    std::vector<std::string> events;
    auto& a = box("A", Vec3(-1, 0, 0));
    auto& b = box("B", Vec3(1, 0, 0));
    a.addComponent<CallbackRecorder>(&events);
    b.addComponent<CallbackRecorder>(&events);
    for (auto* go : {&a, &b})
        go->getComponent<Rigidbody>()->setUseGravity(false);
    // The unit boxes start 1 m apart face to face and close at 4 m/s, so they meet after about
    // 0.25 s, some 13 of the 40 steps.
    a.getComponent<Rigidbody>()->setVelocity(Vec3(2, 0, 0));
    b.getComponent<Rigidbody>()->setVelocity(Vec3(-2, 0, 0));
    steps(40);
    // After the bounce they fly apart again: the contact ends.
    const std::vector<std::string> expectedA = {"A enter B", "A stay B", "A exit B"};
    // Filtering has to come before collapsing: in the shared list the stays of A and B alternate,
    // so no two neighbours would be equal.
    EXPECT_EQ(runs(only(events, "A ")), expectedA);
    const std::vector<std::string> expectedB = {"B enter A", "B stay A", "B exit A"};
    EXPECT_EQ(runs(only(events, "B ")), expectedB);
    // Both sides hear of the begin in the same step, the lower collider first.
    auto first = std::find(events.begin(), events.end(), "A enter B");
    // Fatal on purpose, because the next check reads the element after this iterator.
    ASSERT_NE(first, events.end());
    EXPECT_EQ(*(first + 1), "B enter A");
}

TEST_F(ContactsTest, ACollisionDescribesTheOtherSideFromTheReceiversView) {
    std::vector<std::string> events;
    floor();
    auto& ball = sphere("Ball", Vec3(0, 2, 0), 0.5f);
    auto& rec = ball.addComponent<CallbackRecorder>(&events);
    // Stepping one at a time stops at the very step of the first contact, while the recorded data
    // still describes the impact. The frame limit ends the loop if the ball never lands.
    while (std::find(events.begin(), events.end(), "Ball enter Floor") == events.end() &&
           Time::frameCount() < 200)
        steps(1);
    ASSERT_EQ(events.front(), "Ball enter Floor");
    const Collision& c = rec.last;
    EXPECT_EQ(c.gameObject->name(), "Floor");
    EXPECT_EQ(c.rigidbody, nullptr) << "the floor is static";
    // The other side is in collider and the receiver's own is in thisCollider; a record passed on
    // without swapping the sides would fail here.
    EXPECT_EQ(c.collider, c.gameObject->getComponent<BoxCollider>());
    EXPECT_EQ(c.thisCollider, ball.getComponent<SphereCollider>());
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.normal().y, 1.f, 1e-3f) << "points from the floor towards the ball";
    EXPECT_NEAR(c.contacts[0].point.y, 0.f, 0.02f);
    // This is the other side's velocity minus the receiver's: 0 - (-v) = +v. The ball's underside
    // drops 1.5 m, which under earth gravity gives about 5.4 m/s, so the value must date from
    // before the impact was resolved.
    EXPECT_GT(c.relativeVelocity.y, 4.f) << "the floor moves up relative to the falling ball";
}

TEST_F(ContactsTest, CallbacksReachTheBodyOfAChildColliderAndSkipDisabledComponents) {
    std::vector<std::string> events;
    floor();
    // The body has no collider of its own and the part has no Rigidbody, so a callback on Body can
    // only come by way of the child's collider.
    auto& body = GameObject::create("Body");
    body.transform().setPosition(Vec3(0, 1, 0));
    body.addComponent<Rigidbody>();
    auto& part = GameObject::create("Part", &body.transform());
    part.transform().setLocalPosition(Vec3(0, -0.5f, 0));
    // The part's centre starts at y = 0.5, leaving its underside 0.25 m above the floor.
    part.addComponent<SphereCollider>().setRadius(0.25f);
    part.addComponent<CallbackRecorder>(&events);
    body.addComponent<CallbackRecorder>(&events);
    auto& muted = body.addComponent<CallbackRecorder>(&events);
    muted.setEnabled(false);
    steps(30);
    const std::vector<std::string> part_ = {"Part enter Floor", "Part stay Floor"};
    EXPECT_EQ(runs(only(events, "Part ")), part_);
    const std::vector<std::string> body_ = {"Body enter Floor", "Body stay Floor"};
    EXPECT_EQ(runs(only(events, "Body ")), body_);
    // The muted recorder would write the very same text, and runs() would hide the duplicate.
    // Counting the raw events is what exposes it.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Part enter Floor"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Body enter Floor"), 1)
        << "the disabled recorder stays silent";
    EXPECT_EQ(part.getComponent<SphereCollider>()->attachedRigidbody(), body.getComponent<Rigidbody>());
}

TEST_F(ContactsTest, TriggersReportEnterAndExitAndDoNotPush) {
    std::vector<std::string> events;
    auto& zone = box("Zone", Vec3(0), Vec3(2), false);
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    zone.addComponent<CallbackRecorder>(&events);
    auto& ball = sphere("Ball", Vec3(-3, 0, 0), 0.25f);
    ball.addComponent<CallbackRecorder>(&events);
    auto* rb = ball.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    // The ball touches the zone at x = -1.25 after 0.35 s and is clear of it at x = 1.25 after
    // 0.85 s, so both events fall inside the 60 steps.
    rb->setVelocity(Vec3(5, 0, 0));
    steps(60); // 1.2 s: right through the 2 m zone
    const std::vector<std::string> expected = {"Zone trigger-enter Ball", "Ball trigger-enter Zone",
                                               "Zone trigger-exit Ball", "Ball trigger-exit Zone"};
    EXPECT_EQ(events, expected);
    EXPECT_NEAR(rb->velocity().x, 5.f, 1e-4f) << "a trigger never pushes";
}

// The water holds a knocked-down player whose collider the game has switched off: that collider
// has not left the trigger, so neither side hears an exit until it is on again outside.
TEST_F(ContactsTest, AColliderSwitchedOffInsideATriggerHasNotLeftIt) {
    std::vector<std::string> events;
    auto& zone = box("Zone", Vec3(0), Vec3(2), false);
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    zone.addComponent<CallbackRecorder>(&events);
    auto& ball = sphere("Ball", Vec3(0), 0.25f);
    ball.addComponent<CallbackRecorder>(&events);
    ball.getComponent<Rigidbody>()->setUseGravity(false);
    auto* collider = ball.getComponent<SphereCollider>();
    steps(2);
    ASSERT_EQ(events.size(), 2u) << "both sides hear the entry";
    events.clear();

    collider->setEnabled(false);
    steps(5);
    collider->setEnabled(true);
    steps(5);
    EXPECT_TRUE(events.empty()) << "switched off and on inside: no exit and no second entry";

    collider->setEnabled(false);
    ball.getComponent<Rigidbody>()->setPosition(Vec3(5, 0, 0));
    steps(5);
    EXPECT_TRUE(events.empty()) << "moved out while off: still nothing";
    collider->setEnabled(true);
    steps(2);
    const std::vector<std::string> left = {"Zone trigger-exit Ball", "Ball trigger-exit Zone"};
    EXPECT_EQ(events, left) << "on again outside: it has left";

    events.clear();
    // Placed back inside with its collider on, the ball counts as a fresh entry, which sets up the
    // last case.
    ball.getComponent<Rigidbody>()->setPosition(Vec3(0));
    steps(2);
    ASSERT_EQ(events.size(), 2u);
    events.clear();
    collider->setEnabled(false);
    // No step runs before the check, so the exit has to be delivered from within setActive itself.
    zone.setActive(false);
    EXPECT_NE(std::find(events.begin(), events.end(), "Ball trigger-exit Zone"), events.end())
        << "the trigger going away ends the stay of a collider switched off inside it";
}

// Destroys its own object on the first contact.
class SelfDestruct : public Component {
  public:
    explicit SelfDestruct(int* calls) : calls_(calls) {}
    void onCollisionEnter(const Collision&) override {
        ++*calls_;
        // The object lives on until the end of the frame, so this callback can still return into
        // it.
        destroy(&gameObject());
    }
    // A stay after the destroy call would raise the count above the expected 1.
    void onCollisionStay(const Collision&) override { ++*calls_; }

  private:
    // Not owned: it points at the test's variable, so the count can be read after this component
    // is gone.
    int* calls_;
};

TEST_F(ContactsTest, DestroyingAnObjectInsideItsOwnCallbackIsSafe) {
    std::vector<std::string> events;
    auto& ground = floor();
    ground.addComponent<CallbackRecorder>(&events);
    auto& ball = sphere("Ball", Vec3(0, 1, 0));
    int calls = 0;
    ball.addComponent<SelfDestruct>(&calls);
    // Added after SelfDestruct, so the object is already marked as destroyed when this recorder's
    // turn comes; the expected list holds no line from Ball.
    ball.addComponent<CallbackRecorder>(&events);
    // Lets the test ask whether the object still exists, which the plain reference cannot do once
    // it has been destroyed.
    Ref<GameObject> ref(&ball);
    steps(40);
    EXPECT_FALSE(ref) << "gone at the end of that frame";
    EXPECT_EQ(calls, 1);
    const std::vector<std::string> expected = {"Floor enter Ball", "Floor exit Ball"};
    EXPECT_EQ(events, expected)
        << "the floor hears the end when the ball goes; the ball hears nothing once destroyed";
}

TEST_F(ContactsTest, SwitchingABodyOffEndsItsContacts) {
    std::vector<std::string> events;
    auto& ground = floor();
    ground.addComponent<CallbackRecorder>(&events);
    auto& crate = box("Crate", Vec3(0, 0.5f, 0));
    steps(5);
    ASSERT_EQ(only(events, "Floor enter"), std::vector<std::string>{"Floor enter Crate"});
    crate.setActive(false);
    EXPECT_EQ(events.back(), "Floor exit Crate") << "at once, while both objects still exist";
    events.clear();
    steps(5);
    EXPECT_TRUE(events.empty());
    // Switching on again starts a new contact: the list was empty, so its first entry has to be an
    // enter and not a stay.
    crate.setActive(true);
    steps(2);
    EXPECT_EQ(events.front(), "Floor enter Crate");
    // The same for a collider switched off on its own.
    crate.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(events.back(), "Floor exit Crate");
}

TEST_F(ContactsTest, ColliderShapesRestOnTheFloorAtTheirSize) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        float restingHeight; // of the object's origin
    };
    // The resting height is half the shape's vertical extent minus the height of its centre above
    // the origin. The box gives 0.4 / 2 = 0.2 and the standing cylinder 0.8 / 2 = 0.4.
    const Case cases[] = {
        {"box", [](GameObject& g) { g.addComponent<BoxCollider>().setSize(Vec3(1, 0.4f, 1)); }, 0.2f},
        {"sphere", [](GameObject& g) { g.addComponent<SphereCollider>().setRadius(0.3f); }, 0.3f},
        {"capsule along x",
         [](GameObject& g) {
             auto& c = g.addComponent<CapsuleCollider>();
             c.setRadius(0.2f);
             c.setHeight(1.f);
             // Lying along x, the capsule rests on its radius, 0.2. Left upright it would stand at
             // half its height, 0.5.
             c.setDirection(0);
         },
         0.2f},
        {"cylinder standing",
         [](GameObject& g) {
             auto& c = g.addComponent<CylinderCollider>();
             c.setRadius(0.3f);
             c.setHeight(0.8f);
         },
         0.4f},
        {"offset box",
         [](GameObject& g) {
             auto& c = g.addComponent<BoxCollider>();
             c.setSize(Vec3(1));
             // The shape sits 1 m above the origin, so the origin ends below the floor's surface:
             // 0.5 - 1 = -0.5.
             c.setCenter(Vec3(0, 1, 0));
         },
         -0.5f},
    };
    for (const Case& c : cases) {
        world().reset();
        floor();
        auto& go = GameObject::create(c.name);
        go.transform().setPosition(Vec3(0, 2, 0));
        c.add(go);
        go.addComponent<Rigidbody>();
        steps(150);
        EXPECT_NEAR(go.transform().position().y, c.restingHeight, 0.02f) << c.name;
    }
}

} // namespace

namespace {

TEST_F(ContactsTest, BouncinessAndFrictionShapeTheResponse) {
    struct Case {
        float bounciness, friction;
        float minApex, maxApex;   // highest point after the first bounce, dropped from 2 m
        float minSlide, maxSlide; // distance slid from 3 m/s along the floor
    };
    // Two extremes: no bounce with friction, then full bounce without friction. In the second, 100
    // steps of 0.02 s at 3 m/s carry the crate about 6 m, hence the minimum of 5, and the ball
    // should climb back to nearly 2 m.
    const Case cases[] = {
        {0.f, 0.6f, 0.f, 0.6f, 0.f, 1.5f},
        {1.f, 0.f, 1.6f, 2.1f, 5.f, 100.f},
    };
    for (const Case& c : cases) {
        world().reset();
        auto& ground = floor();
        ground.getComponent<BoxCollider>()->setBounciness(c.bounciness);
        ground.getComponent<BoxCollider>()->setFriction(c.friction);
        auto& ball = sphere("Ball", Vec3(0, 2.5f, 0), 0.5f);
        ball.getComponent<SphereCollider>()->setBounciness(c.bounciness);
        auto& crate = box("Crate", Vec3(5, 0.5f, 0));
        crate.getComponent<BoxCollider>()->setFriction(c.friction);
        // Lets the crate settle before it is pushed; the ball is still high in the air after 0.1
        // s.
        steps(5);
        crate.getComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 3));
        float apex = 0;
        bool fell = false;
        for (int i = 0; i < 100; ++i) {
            steps(1);
            float y = ball.transform().position().y - 0.5f;
            // The flag turns true once the ball first moves upwards, that is, after the bounce.
            // Without it the 2 m starting height would count as the apex. A ball that never rises
            // leaves the apex at 0, which the first case allows.
            if (ball.getComponent<Rigidbody>()->velocity().y > 0) fell = true;
            if (fell) apex = std::max(apex, y);
        }
        EXPECT_GE(apex, c.minApex) << c.bounciness;
        EXPECT_LE(apex, c.maxApex) << c.bounciness;
        float slide = crate.transform().position().z;
        EXPECT_GE(slide, c.minSlide) << c.friction;
        EXPECT_LE(slide, c.maxSlide) << c.friction;
    }
}

TEST_F(ContactsTest, ABodyMadeOfChildCollidersNamesThePartThatWasHit) {
    std::vector<std::string> events;
    auto& body = GameObject::create("Body");
    body.transform().setPosition(Vec3(0, 3, 0));
    body.addComponent<Rigidbody>().setUseGravity(false);
    for (float x : {-1.f, 1.f}) {
        auto& part = GameObject::create(x < 0 ? "Left" : "Right", &body.transform());
        part.transform().setLocalPosition(Vec3(x, 0, 0));
        part.addComponent<BoxCollider>().setSize(Vec3(0.5f));
        part.addComponent<tftest::CallbackRecorder>(&events);
    }
    RaycastHit hit;
    // Cast before any step has run, so the query must already know the new colliders. The part's
    // top is at 3 + 0.25, and 10 - 3.25 = 6.75.
    ASSERT_TRUE(Physics::raycast(Vec3(1, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Right");
    EXPECT_EQ(hit.rigidbody, body.getComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 6.75f, 1e-3f);
    // A ball dropped on the left part touches only the left part.
    sphere("Ball", Vec3(-1, 4, 0), 0.25f);
    // The ball's underside starts 0.5 m above the left part, so it lands about halfway through
    // these steps.
    steps(30);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "Left enter Ball");
    // Both parts belong to one body, so a contact handed to every child of the body would show up
    // here as a line from Right.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("Right", 0) == 0; }),
              0);
}

} // namespace
