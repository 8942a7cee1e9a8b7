#pragma once
// The one fighter template: the player, the enemies, allies and clones are all built by
// buildFighter. It makes the hierarchy the combat code relies on and the engine parts (physics
// body, animator, ragdoll, stick figure); the game's own components (Redirector, the controller,
// HitControllerUnit, FaceController, Hand sensors) are added by the caller through
// FighterOptions::addComponents, which runs before anything in the tree wakes up.
//
//   root "Fighter"                      <- Redirector
//   ├─ 0 "Points"                       markers that follow the moving body
//   │   ├─ 0 "Ground"   under the body, on the floor
//   │   ├─ 1 "Hip"      at the hip bone
//   │   ├─ 2 "Chest"    at the chest bone
//   │   └─ 3 "LookPoint" at the head: what others look at and walk to (Redirector.head)
//   └─ 1 "Body"    (layer 12)           Rigidbody, CapsuleCollider, Animator, RagdollBlender,
//       │                               StickFigureRenderer; controller, HitControllerUnit, FaceController
//       ├─ 0 "Ragdoll"                  the physical bones, all direct children, each with a
//       │   │                           Rigidbody, a collider and a joint to its physical parent
//       │   ├─ 0 "Hips" (root bone), 1 "Spine", 2 "Chest", 3 "Head" (faces "Face0", "Face2", "Face3"),
//       │   ├─ 4..9 "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand"
//       │   └─ 10..15 "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg",
//       "RightFoot" └─ 1 "Armature"                 the animated skeleton ("Hips" … nested), posed by the
//       Animator
#include "platform/core/Math.h"
#include "platform/scene/Prefab.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class CapsuleCollider;
class Collider;
class GameObject;
class RagdollBlender;
class Rigidbody;
class StickFigureRenderer;
class Transform;
} // namespace engine

// The objects of one fighter that other code wires up.
struct FighterParts {
    engine::GameObject* root = nullptr;     // carries the Redirector
    engine::GameObject* points = nullptr;   // child 0 of the root
    engine::Transform* lookPoint = nullptr; // child 3 of `points`
    engine::GameObject* body = nullptr;     // child 1 of the root
    engine::Rigidbody* bodyRb = nullptr;
    engine::CapsuleCollider* bodyCollider = nullptr;
    engine::Animator* animator = nullptr;
    engine::RagdollBlender* ragdoll = nullptr;
    engine::StickFigureRenderer* figure = nullptr;
    engine::GameObject* ragdollContainer = nullptr; // child 0 of the body, named "Ragdoll"
    engine::Transform* hip = nullptr;               // child 0 of the container
    engine::Transform* head = nullptr;              // the head bone (a child of the container)
    // Limb sensor slots: the physical hand and foot bones.
    engine::GameObject* leftHand = nullptr;
    engine::GameObject* rightHand = nullptr;
    engine::GameObject* leftFoot = nullptr;
    engine::GameObject* rightFoot = nullptr;
    // Every physical bone (the bones that can be struck) and their colliders.
    std::vector<engine::GameObject*> bones;
    std::vector<engine::Collider*> boneColliders;
    // Face slots under the head for the expressions 0 (normal), 2 (attacking), 3 (knocked down);
    // only the first is active.
    std::array<engine::GameObject*, 3> faces{};
};

struct FighterOptions {
    std::string name = "Fighter";
    engine::Color bodyColor{1, 1, 1, 1};
    // Layer of the body object (12: a standing character) and of the physical bones.
    int bodyLayer = 12;
    int boneLayer = 11;
    // Size of the whole fighter (bosses are bigger); bones, colliders and strides scale with it.
    float scale = 1.f;
    // Adds the game's components (Redirector on parts.root; controller, HitControllerUnit,
    // FaceController on parts.body; Hand on the limb slots). Runs inside the build, so every
    // component wakes with the complete tree.
    std::function<void(FighterParts&)> addComponents;
};

// Builds the fighter hierarchy under `root` (whose own pose places the fighter).
FighterParts buildFighter(engine::GameObject& root, const FighterOptions& options = {});
// A new fighter at the scene root, standing at `position` facing `rotation`.
FighterParts createFighter(engine::Vec3 position, engine::Quat rotation = engine::math::identity(),
                           const FighterOptions& options = {});
// The fighter as a template for Prefab::instantiate.
engine::Prefab fighterPrefab(FighterOptions options = {});
// Reads the parts of a fighter that buildFighter made (by the hierarchy's fixed positions).
FighterParts fighterParts(engine::GameObject& root);
