#pragma once
// Draws a mesh at its object's transform with a material. The material is shared (several
// renderers may point at the same one) until material() is called: from then on the renderer
// has its own copy, so changing it changes only this renderer.
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace engine {

class MeshRenderer : public Cloneable<MeshRenderer, Drawable> {
  public:
    std::shared_ptr<Mesh> mesh;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material (copied from the shared one on the first call).
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_; }

    void submit(DrawList& list) const override;
    void onCloned(const Component& original) override;

  private:
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
};

} // namespace engine
