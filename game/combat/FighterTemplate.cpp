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

// One physical bone: which animated bone it follows, its physical parent (an index into
// kPhysicalBones), its mass, collider and joint.
struct PhysicalBone {
    HumanBone bone;
    int parent;
    float mass;
    Shape shape;
    float radius;
    float height;  // capsules: full length
    int direction; // capsule axis
    Vec3 center;   // collider offset in the bone's frame (limbs hang along -Y)
    JointKind joint;
    float swing, twist; // cone limits, degrees
};

const PhysicalBone kPhysicalBones[] = {
    {HumanBone::Hips, -1, 10.f, Shape::Capsule, 0.12f, 0.36f, 0, {0, 0.02f, 0}, JointKind::None, 0, 0},
    {HumanBone::Spine, 0, 8.f, Shape::Capsule, 0.12f, 0.30f, 0, {0, 0.10f, 0}, JointKind::Cone, 50, 60},
    {HumanBone::Chest, 1, 12.f, Shape::Capsule, 0.13f, 0.42f, 0, {0, 0.13f, 0}, JointKind::Cone, 50, 60},
    {HumanBone::Head, 2, 5.f, Shape::Sphere, 0.15f, 0, 1, {0, 0, 0}, JointKind::Cone, 80, 80},
    {HumanBone::LeftUpperArm,
     2,
     2.5f,
     Shape::Capsule,
     0.06f,
     0.30f,
     1,
     {0, -0.135f, 0},
     JointKind::Cone,
     175,
     90},
    {HumanBone::LeftLowerArm,
     4,
     1.5f,
     Shape::Capsule,
     0.055f,
     0.28f,
     1,
     {0, -0.125f, 0},
     JointKind::Hinge,
     0,
     0},
    {HumanBone::LeftHand, 5, 0.5f, Shape::Sphere, 0.07f, 0, 1, {0, -0.06f, 0}, JointKind::Cone, 60, 40},
    {HumanBone::RightUpperArm,
     2,
     2.5f,
     Shape::Capsule,
     0.06f,
     0.30f,
     1,
     {0, -0.135f, 0},
     JointKind::Cone,
     175,
     90},
    {HumanBone::RightLowerArm,
     7,
     1.5f,
     Shape::Capsule,
     0.055f,
     0.28f,
     1,
     {0, -0.125f, 0},
     JointKind::Hinge,
     0,
     0},
    {HumanBone::RightHand, 8, 0.5f, Shape::Sphere, 0.07f, 0, 1, {0, -0.06f, 0}, JointKind::Cone, 60, 40},
    {HumanBone::LeftUpperLeg,
     0,
     7.f,
     Shape::Capsule,
     0.08f,
     0.46f,
     1,
     {0, -0.21f, 0},
     JointKind::Cone,
     130,
     45},
    {HumanBone::LeftLowerLeg,
     10,
     4.f,
     Shape::Capsule,
     0.07f,
     0.45f,
     1,
     {0, -0.21f, 0},
     JointKind::Hinge,
     0,
     0},
    {HumanBone::LeftFoot,
     11,
     1.2f,
     Shape::Capsule,
     0.055f,
     0.22f,
     2,
     {0, -0.02f, 0.06f},
     JointKind::Cone,
     50,
     30},
    {HumanBone::RightUpperLeg,
     0,
     7.f,
     Shape::Capsule,
     0.08f,
     0.46f,
     1,
     {0, -0.21f, 0},
     JointKind::Cone,
     130,
     45},
    {HumanBone::RightLowerLeg,
     13,
     4.f,
     Shape::Capsule,
     0.07f,
     0.45f,
     1,
     {0, -0.21f, 0},
     JointKind::Hinge,
     0,
     0},
    {HumanBone::RightFoot,
     14,
     1.2f,
     Shape::Capsule,
     0.055f,
     0.22f,
     2,
     {0, -0.02f, 0.06f},
     JointKind::Cone,
     50,
     30},
};
constexpr int kPhysicalCount = static_cast<int>(std::size(kPhysicalBones));
constexpr int kHeadIndex = 3;

Transform& marker(const char* name, Transform& parent, Vec3 local) {
    GameObject& go = GameObject::create(name, &parent);
    go.transform().setLocalPosition(local);
    return go.transform();
}

Collider& addCollider(GameObject& go, const PhysicalBone& def) {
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

void addJoint(GameObject& go, const PhysicalBone& def, Rigidbody& parentBody) {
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
    j.setLimits(def.swing, def.swing, def.twist);
    j.setConnectedBody(&parentBody);
}

// Limbs of the stick figure between physical bones and the small end markers.
void fillFigure(StickFigureRenderer& fig, const std::vector<GameObject*>& bones, Transform& chestTop,
                const std::array<Transform*, 4>& tips, const FighterOptions& options) {
    auto b = [&](int i) { return &bones[static_cast<std::size_t>(i)]->transform(); };
    const float k = options.scale > 0.f ? options.scale : 1.f; // radii are in world units
    auto limb = [&](Transform* from, Transform* to, float r) { fig.limbs.push_back({from, to, r * k}); };
    limb(b(0), b(1), 0.10f);
    limb(b(1), b(2), 0.10f);
    limb(b(2), &chestTop, 0.10f);
    limb(&chestTop, b(kHeadIndex), 0.05f);
    for (int side = 0; side < 2; ++side) {
        int arm = 4 + side * 3, leg = 10 + side * 3;
        limb(&chestTop, b(arm), 0.065f);
        limb(b(arm), b(arm + 1), 0.07f);
        limb(b(arm + 1), b(arm + 2), 0.06f);
        limb(b(arm + 2), tips[static_cast<std::size_t>(side)], 0.075f);
        limb(b(0), b(leg), 0.09f);
        limb(b(leg), b(leg + 1), 0.085f);
        limb(b(leg + 1), b(leg + 2), 0.075f);
        limb(b(leg + 2), tips[static_cast<std::size_t>(2 + side)], 0.06f);
    }
    fig.head = b(kHeadIndex);
    fig.headRadius = 0.17f * k;
    fig.bodyColor = options.bodyColor;
}
} // namespace

FighterParts buildFighter(GameObject& root, const FighterOptions& options) {
    World& world = World::current();
    world.beginAwakeBatch();
    FighterParts parts;
    parts.root = &root;
    if (options.scale > 0.f && options.scale != 1.f) root.transform().setLocalScale(Vec3(options.scale));

    // Child 0: markers that follow the body (filled in once the bones exist).
    parts.points = &GameObject::create("Points", &root.transform());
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
    animator.bindSkeleton();
    animator.setController("Fighter");
    animator.evaluate(0.f); // the first pose, so the bones are built where they will be driven
    parts.animator = &animator;

    auto& blender = body.addComponent<RagdollBlender>();
    blender.setProfile("Fighter");
    blender.setContainer(container.transform());
    parts.ragdoll = &blender;

    container.transform().setPositionAndRotation(Vec3(0), math::identity());
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < kPhysicalCount; ++i) {
        const PhysicalBone& def = kPhysicalBones[i];
        Transform* animated = animator.bone(def.bone);
        GameObject& go =
            GameObject::create(std::string(skeleton::boneName(def.bone)), &container.transform());
        go.setLayer(options.boneLayer);
        go.transform().setPositionAndRotation(animated->position(), animated->rotation());
        auto& bone = go.addComponent<Rigidbody>();
        bone.setMass(def.mass);
        bone.setAngularDrag(0.05f);
        bone.setInterpolate(true); // smooth between physics steps for whoever draws the bones
        Collider& col = addCollider(go, def);
        if (def.parent >= 0) addJoint(go, def, *bodies[static_cast<std::size_t>(def.parent)]);
        bodies.push_back(&bone);
        parts.bones.push_back(&go);
        parts.boneColliders.push_back(&col);
        blender.addBone(go.transform(), *animated);
    }
    // A fighter's bones never push each other or its own body; other fighters they do hit.
    for (std::size_t i = 0; i < parts.boneColliders.size(); ++i) {
        Physics::ignoreCollision(capsule, *parts.boneColliders[i]);
        for (std::size_t j = i + 1; j < parts.boneColliders.size(); ++j)
            Physics::ignoreCollision(*parts.boneColliders[i], *parts.boneColliders[j]);
    }
    parts.hip = &parts.bones[0]->transform();
    parts.head = &parts.bones[kHeadIndex]->transform();
    parts.leftHand = parts.bones[6];
    parts.rightHand = parts.bones[9];
    parts.leftFoot = parts.bones[12];
    parts.rightFoot = parts.bones[15];

    const char* faceNames[] = {"Face0", "Face2", "Face3"};
    for (std::size_t f = 0; f < parts.faces.size(); ++f) {
        parts.faces[f] = &GameObject::create(faceNames[f], parts.head);
        parts.faces[f]->transform().setLocalPosition(Vec3(0, 0, 0.15f));
        parts.faces[f]->setActive(f == 0);
    }

    Transform& chestTop = marker("ChestTop", *&parts.bones[2]->transform(), Vec3(0, 0.24f, 0));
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
    follow(chestPoint, parts.bones[2]->transform());
    follow(lookPoint, *parts.head);

    if (options.addComponents) options.addComponents(parts);
    world.endAwakeBatch();
    return parts;
}

FighterParts createFighter(Vec3 position, Quat rotation, const FighterOptions& options) {
    GameObject& root = GameObject::create(options.name);
    root.transform().setPositionAndRotation(position, rotation);
    return buildFighter(root, options);
}

Prefab fighterPrefab(FighterOptions options) {
    return Prefab(options.name, [options](GameObject& root) { buildFighter(root, options); });
}

FighterParts fighterParts(GameObject& root) {
    FighterParts parts;
    Transform& r = root.transform();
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
        if (auto* c = t->gameObject().getComponent<Collider>()) parts.boneColliders.push_back(c);
    }
    if (parts.bones.size() == static_cast<std::size_t>(kPhysicalCount)) {
        parts.hip = &parts.bones[0]->transform();
        parts.head = &parts.bones[kHeadIndex]->transform();
        parts.leftHand = parts.bones[6];
        parts.rightHand = parts.bones[9];
        parts.leftFoot = parts.bones[12];
        parts.rightFoot = parts.bones[15];
        for (std::size_t f = 0; f < parts.faces.size() && f < parts.head->children().size(); ++f)
            parts.faces[f] = &parts.head->child(static_cast<int>(f))->gameObject();
    }
    return parts;
}
