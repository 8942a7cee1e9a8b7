/*
 * Dresses a stick figure in two separate halves, shape and surface. A new body replaces the
 * previous parts, is scaled from the sizes the figure first had and ends in refresh; new materials
 * end in refresh too. There whole materials are copied onto the parts, and syncFromBody then
 * carries the colour, outline and stencil, which it repeats at every lateUpdate. Both take their
 * values from bodyMaterial and do nothing while there is none.
 */
#include "game/menu/SkinBodyRenderer.h"

#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

void SkinBodyRenderer::awake() {
    if (!figure) figure = getComponent<engine::StickFigureRenderer>();
}

void SkinBodyRenderer::onDestroy() {
    removeParts();
}

// Looks the figure up again if awake has not run or found nothing. The result can be null, and the
// callers check for that.
engine::StickFigureRenderer* SkinBodyRenderer::target() {
    if (!figure) figure = getComponent<engine::StickFigureRenderer>();
    return figure.get();
}

// The order matters: the template sizes must be recorded before buildParts overwrites them, and
// refresh comes last because the new renderers have no skin material yet. A null body leaves the
// bare figure at its template sizes.
void SkinBodyRenderer::setMesh(std::shared_ptr<const SkinBody> body) {
    removeParts();
    mesh_ = std::move(body);
    rememberTemplate();
    buildParts();
    refresh();
}

void SkinBodyRenderer::setSharedMaterials(std::vector<std::shared_ptr<engine::Material>> materials) {
    materials_ = std::move(materials);
    // The private copy was made from the old first material, so the next material() call has to
    // copy again. A reference kept from an earlier call must not be used after this.
    own_.reset();
    refresh();
}

engine::Material& SkinBodyRenderer::material() {
    if (!own_) {
        // Copying leaves the shared material untouched. Without a first material the copy starts
        // from a newly created one, which then counts as the body material.
        own_ = materials_.empty() || !materials_[0] ? engine::Material::create()
                                                    : std::make_shared<engine::Material>(*materials_[0]);
    }
    return *own_;
}

const engine::Material* SkinBodyRenderer::bodyMaterial() const {
    if (own_) return own_.get();
    return materials_.empty() ? nullptr : materials_[0].get();
}

// Ragdoll bones first: the animated skeleton under "Armature" has the same names.
engine::Transform* SkinBodyRenderer::bone(const std::string& name) const {
    if (engine::Transform* b = transform().find("Ragdoll/" + name)) return b;
    if (name == "Head" && figure && figure->head) return figure->head.get();
    return transform().find(name);
}

void SkinBodyRenderer::rememberTemplate() {
    engine::StickFigureRenderer* fig = target();
    // Measured only once, because buildParts writes to the same fields: measuring again after a
    // limbScale of 1.5 would turn a radius of 0.1 into 0.15 and then 0.225. Without a figure
    // nothing is marked, so the next setMesh tries again.
    if (remembered_ || !fig) return;
    for (const auto& limb : fig->limbs)
        baseRadii_.push_back(limb.radius);
    baseHeadRadius_ = fig->headRadius;
    remembered_ = true;
}

void SkinBodyRenderer::removeParts() {
    auto drop = [](engine::Ref<engine::MeshRenderer>& r) {
        if (engine::MeshRenderer* m = r.get()) {
            m->gameObject().setActive(false);
            engine::destroy(&m->gameObject());
        }
        r.reset();
    };
    drop(head_);
    for (auto& a : accessories_)
        drop(a);
    accessories_.clear();
    accessoryMaterials_.clear();
}

void SkinBodyRenderer::buildParts() {
    engine::StickFigureRenderer* fig = target();
    if (!fig) return;
    const float limbScale = mesh_ ? mesh_->limbScale : 1.f;
    for (std::size_t i = 0; i < fig->limbs.size() && i < baseRadii_.size(); ++i)
        fig->limbs[i].radius = baseRadii_[i] * limbScale;
    // Undoes the smaller head of an earlier body, in case this one brings no head mesh.
    fig->headRadius = baseHeadRadius_;
    if (!mesh_) return;

    auto part = [&](const char* name, engine::Transform* parent, const std::shared_ptr<engine::Mesh>& mesh) {
        engine::GameObject& go = engine::GameObject::create(name, parent);
        go.setLayer(gameObject().layer());
        auto& r = go.addComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        return engine::Ref<engine::MeshRenderer>(&r);
    };
    engine::Transform* headBone = fig->head ? fig->head.get() : bone("Head");
    if (mesh_->head && headBone) {
        head_ = part("SkinHead", headBone, mesh_->head);
        // The figure's own round head hides inside the skin's head.
        const engine::Vec3 s = mesh_->headSize;
        // A radius of 0.4 of the smallest extent stays below half of it: a head 0.34 wide gives
        // 0.136, inside its half width of 0.17.
        fig->headRadius = 0.4f * std::min({s.x, s.y, s.z});
    }
    for (const SkinAccessory& acc : mesh_->accessories) {
        engine::Transform* b = bone(acc.bone);
        if (!b || !acc.mesh) continue;
        auto r = part("SkinAccessory", b, acc.mesh);
        r->transform().setLocalPosition(acc.position);
        r->transform().setLocalEulerAngles(acc.rotation);
        // Skipped accessories leave no entry, so positions here can differ from those in the
        // body's list. The two vectors must grow and be cleared together, as refresh pairs them by
        // index.
        accessories_.push_back(r);
        accessoryMaterials_.push_back(acc.material);
    }
}

void SkinBodyRenderer::refresh() {
    const engine::Material* body = bodyMaterial();
    if (!body) return;
    if (engine::MeshRenderer* h = head_.get()) h->material() = *body;
    for (std::size_t i = 0; i < accessories_.size(); ++i) {
        engine::MeshRenderer* a = accessories_[i].get();
        if (!a) continue;
        const auto index = static_cast<std::size_t>(accessoryMaterials_[i]);
        // Index 0 goes through bodyMaterial and so picks up the own instance. With three
        // materials, 2 selects materials_[2], while 3 falls back to the body, as does -1, which
        // the cast turns into a huge number.
        const bool own = index > 0 && index < materials_.size() && materials_[index];
        a->material() = own ? *materials_[index] : *body;
    }
    syncFromBody(); // the body's outline on every part
}

// Every frame: whatever was changed on the own material since reaches the figure, the head and
// the accessories (only values that already exist are set, so nothing is allocated).
void SkinBodyRenderer::syncFromBody() {
    const engine::Material* body = bodyMaterial();
    if (!body) return;
    const float outWidth = body->getFloat("_OutWidth");
    const int stencil = body->getInt("_Stencil");
    const engine::Color outline =
        body->hasProperty("_OutlineColor") ? body->getColor("_OutlineColor") : engine::Color{0, 0, 0, 1};
    if (engine::StickFigureRenderer* fig = target()) {
        fig->bodyColor = body->color();
        fig->outlineColor = outline;
        // An "_OutWidth" of 3 becomes 0.03 here, while the parts' materials receive the unscaled
        // 3.
        fig->outlineWidth = outWidth * 0.01f;
        fig->stencil = stencil;
    }
    auto outlineOf = [&](engine::Material& m) {
        m.setFloat("_OutWidth", outWidth);
        m.setInt("_Stencil", stencil);
        m.setColor("_OutlineColor", outline);
    };
    if (engine::MeshRenderer* h = head_.get()) {
        outlineOf(h->material());
        // Only the head follows the body's colour here; accessories get the outline and stencil
        // and keep the colour that refresh gave them.
        h->material().setColor(body->color());
    }
    for (const auto& a : accessories_)
        if (engine::MeshRenderer* m = a.get()) outlineOf(m->material());
}
