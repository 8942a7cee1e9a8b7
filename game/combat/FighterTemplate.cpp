/*
 * Assembles a fighter from constant tables: an animated skeleton, a parallel set of physical bones
 * paired with it one by one, colliders, joints, a drawn stick figure and marker points that trail
 * the body. buildFighter does the work, while createFighter and fighterPrefab supply it with a
 * root. The tables fix the order of the physical bones, and the joints, named parts and figure
 * limbs all look bones up by that order. Creation order matters as well, because fighterParts
 * later finds the same objects by their child positions.
 */
#include "game/combat/FighterTemplate.h"

#include "platform/animation/Animator.h"
#include "platform/animation/PointFollower.h"
#include "platform/animation/RagdollBlender.h"
#include "platform/animation/Skeleton.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/StickFigureRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

using namespace engine;

namespace {
enum class Shape { Capsule, Sphere };
enum class JointKind { None, Cone, Hinge };

// A physical bone's mass, collider and joint to its parent.
struct BoneShape {
    float mass;
    Shape shape;
    float radius;
    float height;  // capsules: full length
    int direction; // capsule axis
    Vec3 center;   // collider offset in the bone's frame (limbs hang along -Y)
    JointKind joint;
    float swing, twist; // cone limits, degrees
};

// One physical bone: which animated bone it follows and its physical parent (an index into
// physicalBones()).
struct PhysicalBone {
    HumanBone bone;
    int parent;
    BoneShape def;
};

// The trunk comes first, then each side's arm and each side's leg: three bones from the joint on
// the trunk outwards, shaped the same on both sides.
constexpr int kHips = 0, kChest = 2, kHeadIndex = 3;
// Arms take indices 4 to 9 and legs 10 to 15. kFirstLeg is a literal that has to equal kFirstArm +
// 2 * kLimbBones, so a change to the trunk or to the bones per limb means changing it by hand.
constexpr int kFirstArm = 4, kFirstLeg = 10, kLimbBones = 3;
constexpr int kPhysicalCount = kFirstLeg + 2 * kLimbBones;
// Side 0 is left and 1 is right, as in kArmBones. The right arm starts at 4 + 1 * 3 = 7, so its
// hand is arm(1) + 2 = 9.
constexpr int arm(int side) {
    return kFirstArm + side * kLimbBones;
}
constexpr int leg(int side) {
    return kFirstLeg + side * kLimbBones;
}

// Each centre sits a little less than half the length down the bone, so the capsule slightly
// overlaps the joint above: the upper arm runs from -0.135 + 0.15 = 0.015 to -0.285. Hinges leave
// swing and twist at 0 because addJoint does not read them for that kind.
const BoneShape kArm[kLimbBones] = {
    {2.5f, Shape::Capsule, 0.06f, 0.30f, 1, {0, -0.135f, 0}, JointKind::Cone, 175, 90}, // upper arm
    {1.5f, Shape::Capsule, 0.055f, 0.28f, 1, {0, -0.125f, 0}, JointKind::Hinge, 0, 0},  // forearm
    {0.5f, Shape::Sphere, 0.07f, 0, 1, {0, -0.06f, 0}, JointKind::Cone, 60, 40},        // hand
};
// The foot is the one limb capsule with direction 2: it lies along the bone's Z axis and, centred
// at 0.06, reaches from -0.05 to 0.17, past the ankle towards the toes.
const BoneShape kLeg[kLimbBones] = {
    {7.f, Shape::Capsule, 0.08f, 0.46f, 1, {0, -0.21f, 0}, JointKind::Cone, 130, 45},      // thigh
    {4.f, Shape::Capsule, 0.07f, 0.45f, 1, {0, -0.21f, 0}, JointKind::Hinge, 0, 0},        // shin
    {1.2f, Shape::Capsule, 0.055f, 0.22f, 2, {0, -0.02f, 0.06f}, JointKind::Cone, 50, 30}, // foot
};
const HumanBone kArmBones[2][kLimbBones] = {
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand}};
const HumanBone kLegBones[2][kLimbBones] = {
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot}};

// Row order must agree with kHips, kChest and kHeadIndex, and a parent index must point to an
// earlier row. The hips have parent -1 and are the free root of the ragdoll.
const PhysicalBone kTrunk[] = {
    {HumanBone::Hips, -1, {10.f, Shape::Capsule, 0.12f, 0.36f, 0, {0, 0.02f, 0}, JointKind::None, 0, 0}},
    {HumanBone::Spine, kHips, {8.f, Shape::Capsule, 0.12f, 0.30f, 0, {0, 0.10f, 0}, JointKind::Cone, 50, 60}},
    {HumanBone::Chest, 1, {12.f, Shape::Capsule, 0.13f, 0.42f, 0, {0, 0.13f, 0}, JointKind::Cone, 50, 60}},
    {HumanBone::Head, kChest, {5.f, Shape::Sphere, 0.15f, 0, 1, {0, 0, 0}, JointKind::Cone, 80, 80}},
};

// Within a limb, the first bone hangs on the given trunk bone and each later one on the bone
// pushed just before it. For the right arm the list holds 7 entries, so the upper arm lands at 7
// with parent 2, the forearm at 8 with parent 7 and the hand at 9 with parent 8.
std::vector<PhysicalBone> makePhysicalBones() {
    std::vector<PhysicalBone> bones(std::begin(kTrunk), std::end(kTrunk));
    auto chain = [&](const BoneShape(&shapes)[kLimbBones], const HumanBone(&limb)[kLimbBones], int on) {
        for (int i = 0; i < kLimbBones; ++i)
            bones.push_back({limb[i], i == 0 ? on : static_cast<int>(bones.size()) - 1, shapes[i]});
    };
    // Both arms go in before either leg, left before right, which is the layout arm() and leg()
    // compute.
    for (const auto& side : kArmBones)
        chain(kArm, side, kChest);
    for (const auto& side : kLegBones)
        chain(kLeg, side, kHips);
    return bones;
}

const std::vector<PhysicalBone>& physicalBones() {
    // Built on the first call and shared by every fighter after that, so the returned reference
    // stays valid between builds.
    static const std::vector<PhysicalBone> bones = makePhysicalBones();
    return bones;
}

// The named parts among the physical bones.
void nameBones(FighterParts& parts) {
    // Indexes without checking, so the full set of bones must be present in table order. The + 2
    // picks the outermost bone of a limb, the hand or the foot.
    parts.hip = &parts.bones[kHips]->transform();
    parts.head = &parts.bones[kHeadIndex]->transform();
    parts.leftHand = parts.bones[arm(0) + 2];
    parts.rightHand = parts.bones[arm(1) + 2];
    parts.leftFoot = parts.bones[leg(0) + 2];
    parts.rightFoot = parts.bones[leg(1) + 2];
}

Transform& marker(const char* name, Transform& parent, Vec3 local) {
    GameObject& go = GameObject::create(name, &parent);
    go.transform().setLocalPosition(local);
    return go.transform();
}

Collider& addCollider(GameObject& go, const BoneShape& def) {
    // A sphere uses only the radius and centre; the height and direction in its table row have no
    // effect.
    if (def.shape == Shape::Sphere) {
        auto& s = go.addComponent<SphereCollider>();
        s.setRadius(def.radius);
        s.setCenter(def.center);
        return s;
    }
    auto& c = go.addComponent<CapsuleCollider>();
    c.setRadius(def.radius);
    c.setHeight(def.height);
    c.setDirection(def.direction);
    c.setCenter(def.center);
    return c;
}

// Every kind other than Hinge becomes a cone joint, None included, so the caller has to leave out
// the bone without a parent.
void addJoint(GameObject& go, const BoneShape& def, Rigidbody& parentBody) {
    if (def.joint == JointKind::Hinge) {
        // Elbows and knees bend about the bone's sideways axis.
        auto& h = go.addComponent<HingeJoint>();
        h.setAxis(math::kRight);
        h.setConnectedBody(&parentBody);
        return;
    }
    auto& j = go.addComponent<ConeTwistJoint>();
    j.setTwistAxis(math::kUp);
    j.setSwingAxis(math::kRight);
    // The same swing limit is given twice, which makes the cone symmetrical: a thigh gets 130, 130
    // and a twist of 45.
    j.setLimits(def.swing, def.swing, def.twist);
    j.setConnectedBody(&parentBody);
}

// Limbs of the stick figure between physical bones and the small end markers.
void fillFigure(StickFigureRenderer& fig, const std::vector<GameObject*>& bones, Transform& chestTop,
                const std::array<Transform*, 4>& tips, const FighterOptions& options) {
    auto b = [&](int i) { return &bones[static_cast<std::size_t>(i)]->transform(); };
    // A scale of zero or less counts as 1, matching buildFighter, which leaves the root unscaled
    // in that case. At scale 1.5 an upper arm radius of 0.07 is drawn as 0.105.
    const float k = options.scale > 0.f ? options.scale : 1.f; // radii are in world units
    auto limb = [&](Transform* from, Transform* to, float r) { fig.limbs.push_back({from, to, r * k}); };
    limb(b(kHips), b(1), 0.10f);
    limb(b(1), b(kChest), 0.10f);
    limb(b(kChest), &chestTop, 0.10f);
    limb(&chestTop, b(kHeadIndex), 0.05f);
    for (int side = 0; side < 2; ++side) {
        const int a = arm(side), l = leg(side);
        limb(&chestTop, b(a), 0.065f);
        limb(b(a), b(a + 1), 0.07f);
        limb(b(a + 1), b(a + 2), 0.06f);
        limb(b(a + 2), tips[static_cast<std::size_t>(side)], 0.075f);
        limb(b(kHips), b(l), 0.09f);
        limb(b(l), b(l + 1), 0.085f);
        limb(b(l + 1), b(l + 2), 0.075f);
        // The tips come as left fist, right fist, left toe, right toe, so the toes start at index
        // 2.
        limb(b(l + 2), tips[static_cast<std::size_t>(2 + side)], 0.06f);
    }
    fig.head = b(kHeadIndex);
    fig.headRadius = 0.17f * k;
    fig.bodyColor = options.bodyColor;
}
} // namespace

FighterParts buildFighter(GameObject& root, const FighterOptions& options) {
    World& world = World::current();
    // Must be matched by the endAwakeBatch at the bottom; an early return added in between would
    // have to close the batch too.
    world.beginAwakeBatch();
    FighterParts parts;
    parts.root = &root;
    // Scaled before any child exists, so the bones are later posed and jointed at their final
    // size.
    if (options.scale > 0.f && options.scale != 1.f) root.transform().setLocalScale(Vec3(options.scale));

    // Child 0: markers that follow the body (filled in once the bones exist).
    parts.points = &GameObject::create("Points", &root.transform());
    // The four markers must keep this order, since fighterParts takes child 3 as the look point.
    // Their heights are only starting values, because the followers added near the end tie them to
    // the body and bones.
    Transform& ground = marker("Ground", parts.points->transform(), Vec3(0));
    Transform& hipPoint = marker("Hip", parts.points->transform(), Vec3(0, skeleton::kHipHeight, 0));
    Transform& chestPoint = marker("Chest", parts.points->transform(), Vec3(0, 1.27f, 0));
    Transform& lookPoint = marker("LookPoint", parts.points->transform(), Vec3(0, 1.63f, 0));
    parts.lookPoint = &lookPoint;

    // Child 1: the body, standing on its capsule; it never tips over, the controllers turn it.
    GameObject& body = GameObject::create("Body", &root.transform());
    parts.body = &body;
    body.setLayer(options.bodyLayer);
    auto& rb = body.addComponent<Rigidbody>();
    rb.setMass(60.f);
    rb.setConstraints(kFreezeRotation);
    rb.setAngularDrag(0.f);
    rb.setInterpolate(true);
    parts.bodyRb = &rb;
    auto& capsule = body.addComponent<CapsuleCollider>();
    capsule.setRadius(0.22f);
    capsule.setHeight(1.7f);
    capsule.setDirection(1);
    capsule.setCenter(Vec3(0, 0.85f, 0));
    capsule.setFriction(0.f); // root motion sets the walking speed; friction would eat it
    parts.bodyCollider = &capsule;

    // Body child 0: the physical bones; body child 1: the animated skeleton.
    GameObject& container = GameObject::create("Ragdoll", &body.transform());
    parts.ragdollContainer = &container;
    GameObject& armature = GameObject::create("Armature", &body.transform());
    skeleton::buildObjects(armature.transform());

    auto& animator = body.addComponent<Animator>();
    // The armature has to be built before this binding, and the bone loop below depends on it to
    // find the animated bones.
    animator.bindSkeleton();
    animator.setController("Fighter");
    animator.evaluate(0.f); // the first pose, so the bones are built where they will be driven
    parts.animator = &animator;

    auto& blender = body.addComponent<RagdollBlender>();
    blender.setProfile("Fighter");
    blender.setContainer(container.transform());
    parts.ragdoll = &blender;

    // The container's own place does not matter to the bones, as each is given a world pose in the
    // loop.
    container.transform().setPositionAndRotation(Vec3(0), math::identity());
    std::vector<Rigidbody*> bodies;
    for (const PhysicalBone& physical : physicalBones()) {
        const BoneShape& def = physical.def;
        Transform* animated = animator.bone(physical.bone);
        GameObject& go =
            GameObject::create(std::string(skeleton::boneName(physical.bone)), &container.transform());
        go.setLayer(options.boneLayer);
        // The pose is copied before the joint is added, so the joint starts out with both bodies
        // where the animation has them.
        go.transform().setPositionAndRotation(animated->position(), animated->rotation());
        auto& bone = go.addComponent<Rigidbody>();
        bone.setMass(def.mass);
        bone.setAngularDrag(0.05f);
        bone.setInterpolate(true); // smooth between physics steps for whoever draws the bones
        // A hard hit sends a bone several times its own thickness in one step: without sweeping it
        // would end deep in the floor slab, be pushed out below it and hang there, held by its
        // joints, tumbling for ever.
        bone.setCollisionDetectionMode(CollisionDetectionMode::Continuous);
        Collider& col = addCollider(go, def);
        // Parents come earlier in the table, so their bodies are already in the list: the left
        // hand, index 6, joins body 5. The hips, with -1, get no joint.
        if (physical.parent >= 0) addJoint(go, def, *bodies[static_cast<std::size_t>(physical.parent)]);
        bodies.push_back(&bone);
        parts.bones.push_back(&go);
        parts.boneColliders.push_back(&col);
        blender.addBone(go.transform(), *animated);
    }
    // A fighter's bones never push each other or its own body; other fighters they do hit.
    for (std::size_t i = 0; i < parts.boneColliders.size(); ++i) {
        Physics::ignoreCollision(capsule, *parts.boneColliders[i]);
        // Starting at i + 1 visits each pair once: 16 bones give 120 bone pairs, plus 16 pairs
        // with the body capsule.
        for (std::size_t j = i + 1; j < parts.boneColliders.size(); ++j)
            Physics::ignoreCollision(*parts.boneColliders[i], *parts.boneColliders[j]);
    }
    nameBones(parts);

    // These have to be the first children of the head, because fighterParts reads head children 0
    // to 2 as the faces.
    const char* faceNames[] = {"Face0", "Face2", "Face3"};
    for (std::size_t f = 0; f < parts.faces.size(); ++f) {
        parts.faces[f] = &GameObject::create(faceNames[f], parts.head);
        parts.faces[f]->transform().setLocalPosition(Vec3(0, 0, 0.15f));
        parts.faces[f]->setActive(f == 0);
    }

    // The neck and both shoulder lines of the figure start at this point, above the chest bone.
    Transform& chestTop = marker("ChestTop", parts.bones[kChest]->transform(), Vec3(0, 0.24f, 0));
    std::array<Transform*, 4> tips{&marker("Fist", parts.leftHand->transform(), Vec3(0, -0.09f, 0)),
                                   &marker("Fist", parts.rightHand->transform(), Vec3(0, -0.09f, 0)),
                                   &marker("Toe", parts.leftFoot->transform(), Vec3(0, -0.03f, 0.15f)),
                                   &marker("Toe", parts.rightFoot->transform(), Vec3(0, -0.03f, 0.15f))};
    parts.figure = &body.addComponent<StickFigureRenderer>();
    fillFigure(*parts.figure, parts.bones, chestTop, tips, options);

    auto follow = [](Transform& point, Transform& target) {
        auto& f = point.gameObject().addComponent<PointFollower>();
        f.target = &target;
    };
    follow(ground, body.transform());
    follow(hipPoint, *parts.hip);
    follow(chestPoint, parts.bones[kChest]->transform());
    follow(lookPoint, *parts.head);

    // Called once every part is filled in and before the batch ends. The callback gets the same
    // object that is returned, so its changes to parts reach the caller.
    if (options.addComponents) options.addComponents(parts);
    world.endAwakeBatch();
    return parts;
}

FighterParts createFighter(Vec3 position, Quat rotation, const FighterOptions& options) {
    GameObject& root = GameObject::create(options.name);
    // The root is placed before the build because the physical bones copy world poses from the
    // skeleton beneath it.
    root.transform().setPositionAndRotation(position, rotation);
    return buildFighter(root, options);
}

Prefab fighterPrefab(FighterOptions options) {
    // The options are captured by copy, so the caller's object may go away; each instance runs the
    // same addComponents callback.
    return Prefab(options.name, [options](GameObject& root) { buildFighter(root, options); });
}

FighterParts fighterParts(GameObject& root) {
    FighterParts parts;
    Transform& r = root.transform();
    // A tree too small to be a fighter yields parts with every pointer null, so callers can test
    // root.
    if (r.childCount() < 2 || r.child(1)->childCount() < 1) return parts;
    parts.root = &root;
    parts.points = &r.child(0)->gameObject();
    parts.lookPoint = r.child(0)->childCount() > 3 ? r.child(0)->child(3) : nullptr;
    parts.body = &r.child(1)->gameObject();
    parts.bodyRb = parts.body->getComponent<Rigidbody>();
    parts.bodyCollider = parts.body->getComponent<CapsuleCollider>();
    parts.animator = parts.body->getComponent<Animator>();
    parts.ragdoll = parts.body->getComponent<RagdollBlender>();
    parts.figure = parts.body->getComponent<StickFigureRenderer>();
    Transform* container = r.child(1)->child(0);
    parts.ragdollContainer = &container->gameObject();
    for (Transform* t : container->children()) {
        parts.bones.push_back(&t->gameObject());
        // A bone without a collider is skipped, so boneColliders lines up with bones only when
        // each bone has one.
        if (auto* c = t->gameObject().getComponent<Collider>()) parts.boneColliders.push_back(c);
    }
    // With any other bone count the table indices would name the wrong bones, so hip, head, limbs
    // and faces stay null.
    if (parts.bones.size() == static_cast<std::size_t>(kPhysicalCount)) {
        nameBones(parts);
        for (std::size_t f = 0; f < parts.faces.size() && f < parts.head->children().size(); ++f)
            parts.faces[f] = &parts.head->child(static_cast<int>(f))->gameObject();
    }
    return parts;
}
