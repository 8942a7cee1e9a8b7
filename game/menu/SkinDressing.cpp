/*
 * Adds the skin components to a built fighter and assembles the menu's preview from a floor, a
 * figure and a camera. Components are added and wired inside an awake batch, because their awake
 * code reads fields that are set only after addComponent returns. The preview uses the same
 * addSkinChanger path as other fighters, nested in a batch of its own.
 */
#include "game/menu/SkinDressing.h"

#include "game/menu/SkinBodyRenderer.h"
#include "game/menu/SkinLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace {

// What faces are drawn with: flat dark ink.
const std::shared_ptr<engine::Material>& faceInk() {
    // Made on the first call and shared by the faces of all figures, so changing this material
    // would recolour every one of them.
    static const auto ink = [] {
        auto m = engine::Material::create(engine::ShaderKind::Unlit);
        m->setColor(engine::Color{0.08f, 0.06f, 0.1f, 1});
        return m;
    }();
    return ink;
}

} // namespace

NewSkinChanger& addSkinChanger(const FighterParts& parts, SkinRole role, const std::vector<SkinPtr>& skins) {
    engine::World& world = engine::World::current();
    world.beginAwakeBatch();
    auto& body = parts.body->addComponent<SkinBodyRenderer>();
    body.figure = parts.figure;
    auto& changer = parts.body->addComponent<NewSkinChanger>();
    changer.isPlayer = role == SkinRole::Player;
    changer.Preview = role == SkinRole::Preview;
    changer.skins = skins;
    changer.bodyRender = &body;
    for (engine::GameObject* slot : parts.faces) {
        if (!slot) continue;
        auto& face = slot->addComponent<engine::MeshRenderer>();
        face.setSharedMaterial(faceInk());
        changer.facesRenderers.emplace_back(&face);
    }
    world.endAwakeBatch();
    return changer;
}

NewSkinChanger& addSkinChanger(const FighterParts& parts, SkinRole role) {
    // The result is not checked: after a failed load the changer is given whatever the store
    // holds, possibly an empty list.
    SkinLibrary::ensureLoaded();
    return addSkinChanger(parts, role, SkinLibrary::skins());
}

SkinPreview createSkinPreview(engine::RectTransform& screen, engine::Image& image, engine::Vec3 place) {
    engine::World& world = engine::World::current();
    world.beginAwakeBatch();
    engine::GameObject& floor = engine::GameObject::create("SkinPreviewFloor");
    // The box is 1 high and centred 0.5 below `place`, so its top is level with the figure's feet:
    // for y = 0 it spans -1 to 0.
    floor.transform().setPosition(place + engine::Vec3(0, -0.5f, 0));
    floor.addComponent<engine::BoxCollider>().setSize({3, 1, 3});

    SkinPreview preview;
    FighterOptions options;
    options.name = "SkinPreviewFigure";
    // Facing the preview camera.
    preview.figure = createFighter(place, engine::math::angleAxis(180.f, {0, 1, 0}), options);
    addSkinChanger(preview.figure, SkinRole::Preview);

    engine::GameObject& camGo = engine::GameObject::create("SkinCamera");
    // The figure is turned 180 degrees to face -z, the side the camera stands on. From height 1.0
    // it looks at height 0.85 over a distance of 3.2, about 3 degrees downwards.
    camGo.transform().setPosition(place + engine::Vec3(0, 1.0f, -3.2f));
    camGo.transform().lookAt(place + engine::Vec3(0, 0.85f, 0));
    auto& cam = camGo.addComponent<engine::Camera>();
    cam.fieldOfView = 40.f;
    cam.depth = -10.f;
    cam.backgroundColor = engine::Color{0, 0, 0, 0}; // clear: the menu's card shows through
    preview.camera = &camGo.addComponent<SkinCamera>();
    // SkinCamera::awake sizes its render texture from `screen` and gives up without it, so these
    // fields must be set before the batch ends.
    preview.camera->screen = &screen;
    preview.camera->material = &image;
    preview.camera->figure = preview.figure.root;
    world.endAwakeBatch();
    return preview;
}
