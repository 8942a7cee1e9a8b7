/*
 * Hands the mesh, its object's matrix and a material to the draw list, and swaps a shared material
 * for a private copy the first time one is requested for editing.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/Transform.h"

namespace engine {

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Makes the next material() call copy again instead of editing the newly shared material.
    ownMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownMaterial_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : Material::toon(Color{});
        ownMaterial_ = true;
    }
    return *material_;
}

void MeshRenderer::onCloned(const Component& original) {
    // A copied object gets its own copy of an own material, like the original had.
    const auto& from = static_cast<const MeshRenderer&>(original);
    if (from.ownMaterial_ && from.material_) material_ = std::make_shared<Material>(*from.material_);
}

void MeshRenderer::submit(DrawList& list) const {
    if (!mesh) return;
    // Built once; magenta shows where a material is unset.
    static const Material fallback = *Material::toon(Color{1, 0, 1, 1});
    list.addMesh(*mesh, transform().localToWorldMatrix(), material_ ? *material_ : fallback);
}

} // namespace engine
