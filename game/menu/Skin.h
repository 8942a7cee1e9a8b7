#pragma once
// A skin: the look of a stick figure. `body` is the figure's shape (head mesh, limb thickness and
// the accessories worn on its bones), `materials` its surfaces in renderer order (0 the body, the
// others for accessories), `faces` one mesh per face slot (0 normal, 1 attacking, 2 knocked down).
// Skins are authored in content/skins.json and loaded by SkinLibrary.
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Mesh;
} // namespace engine

// Something worn on one bone of the figure: a mesh placed in the bone's frame.
struct SkinAccessory {
    std::string bone; // ragdoll bone name ("Head", "Chest", "LeftHand", ...)
    std::shared_ptr<engine::Mesh> mesh;
    engine::Vec3 position{0}; // in the bone's frame
    engine::Vec3 rotation{0}; // Euler degrees in the bone's frame
    int material = 1;         // index into the skin's materials
};

// The "body mesh" of a stick figure.
struct SkinBody {
    std::shared_ptr<engine::Mesh> head; // drawn at the head bone, in its frame
    engine::Vec3 headSize{0.34f};       // extents of the head mesh
    float limbScale = 1;                // multiplies the template's limb thickness
    std::vector<SkinAccessory> accessories;
};

struct Skin {
    std::string name;
    std::shared_ptr<SkinBody> body;
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<std::shared_ptr<engine::Mesh>> faces;
};

using SkinPtr = std::shared_ptr<const Skin>;
