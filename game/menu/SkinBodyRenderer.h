#pragma once
// The body renderer of a skinned stick figure: it sits beside the figure's StickFigureRenderer
// and turns a skin's body "mesh" (head shape, limb thickness, accessories on bones) and its
// materials into what the figure draws. The body material's "_Color", "_OutlineColor",
// "_OutWidth" (hundredths of a world unit) and "_Stencil" reach the stick figure, the head and
// every accessory, so one figure keeps one outline.
#include "game/menu/Skin.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StickFigureRenderer.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

class SkinBodyRenderer : public engine::Component {
  public:
    // The figure to dress (the StickFigureRenderer on this object when left empty).
    engine::Ref<engine::StickFigureRenderer> figure;

    const std::shared_ptr<const SkinBody>& mesh() const { return mesh_; }
    // Wears a body: the head mesh and the accessories of the previous body are removed.
    void setMesh(std::shared_ptr<const SkinBody> body);
    const std::vector<std::shared_ptr<engine::Material>>& sharedMaterials() const { return materials_; }
    // Replaces the materials (and drops this renderer's own body material instance).
    void setSharedMaterials(std::vector<std::shared_ptr<engine::Material>> materials);
    // This renderer's own instance of the body material (copied on first use); changing it
    // changes only this figure. Call refresh() after changing it directly.
    engine::Material& material();
    bool hasOwnMaterial() const { return own_ != nullptr; }
    // The material the body draws with: the own instance, else the first shared one (or null).
    const engine::Material* bodyMaterial() const;

    // Pushes the current materials to the figure, the head and the accessories. Changes to the
    // own material's values also reach them at the end of every frame.
    void refresh();

    // The head and accessory renderers made for the current body (tests, previews).
    engine::MeshRenderer* headRenderer() const { return head_.get(); }
    const std::vector<engine::Ref<engine::MeshRenderer>>& accessoryRenderers() const { return accessories_; }

    void awake() override;
    void lateUpdate() override { syncFromBody(); }
    void onDestroy() override;

  private:
    engine::StickFigureRenderer* target();
    engine::Transform* bone(const std::string& name) const;
    void syncFromBody();
    void rememberTemplate();
    void removeParts();
    void buildParts();

    std::shared_ptr<const SkinBody> mesh_;
    std::vector<std::shared_ptr<engine::Material>> materials_;
    std::shared_ptr<engine::Material> own_;
    engine::Ref<engine::MeshRenderer> head_;
    std::vector<engine::Ref<engine::MeshRenderer>> accessories_;
    std::vector<int> accessoryMaterials_; // skin material index of each accessory
    // The figure as the template made it, to scale from.
    std::vector<float> baseRadii_;
    float baseHeadRadius_ = 0;
    bool remembered_ = false;
};
