/*
 * Dresses the arena in a theme and swaps it when another one is wanted. Each frame follow picks a
 * theme name and compares it with shown_; on a difference apply repaints the platforms, sets the
 * camera's sky and light and has buildScenery replace the scenery root. Pieces are put together
 * from small primitive parts whose box, capsule and cylinder meshes come from a per-engine cache,
 * while their materials are set part by part.
 */
#include "game/flow/ArenaLook.h"

#include "game/flow/Level.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace {

using engine::Color;
using engine::Vec3;

// Scales the colour channels and leaves alpha alone. A factor above 1 brightens instead: the
// tree's upper crown uses 1.15, which takes green from 0.62 to 0.713.
Color darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// An empty renderer reference is skipped, so a platform may lack a top or a rim.
void paint(engine::MeshRenderer* r, Color c) {
    if (r) r->setSharedMaterial(engine::Material::toon(c));
}

// The scenery's shapes, made once per engine and shared by every piece that uses them, so the
// renderer draws all the pieces of one shape together.
struct Shapes {
    // Keyed by the exact dimensions: x, y, z and radius here, radius and height below. The maps
    // hold shared pointers, so a mesh outlives the scenery that first asked for it and is reused
    // by the next theme.
    std::map<std::array<float, 4>, std::shared_ptr<engine::Mesh>> roundedBoxes;
    std::map<std::array<float, 2>, std::shared_ptr<engine::Mesh>> capsules, cylinders;
};
Shapes& shapes() {
    return engine::Engine::current().get<Shapes>();
}

std::shared_ptr<engine::Mesh> roundedBox(Vec3 size, float radius) {
    // The index operator adds an empty pointer for a new key, and the reference lets the next line
    // fill that same entry. The capsule and cylinder lookups work alike.
    auto& mesh = shapes().roundedBoxes[{size.x, size.y, size.z, radius}];
    if (!mesh) mesh = engine::Mesh::roundedBox(size, radius);
    return mesh;
}

std::shared_ptr<engine::Mesh> capsule(float radius, float height) {
    auto& mesh = shapes().capsules[{radius, height}];
    if (!mesh) mesh = engine::Mesh::capsule(radius, height);
    return mesh;
}

std::shared_ptr<engine::Mesh> cylinder(float radius, float height) {
    auto& mesh = shapes().cylinders[{radius, height}];
    if (!mesh) mesh = engine::Mesh::cylinder(radius, height);
    return mesh;
}

// One drawn part of a scenery piece.
void part(engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh, Vec3 at, Vec3 scale, Color color,
          bool glow = false) {
    // Position and scale are local to the piece, so the piece's own scale and turn carry over to
    // its parts.
    engine::GameObject& go = engine::GameObject::create("Part", &parent);
    go.transform().setLocalPosition(at);
    go.transform().setLocalScale(scale);
    auto& r = go.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    // Glowing parts get an unlit material, so the theme's sunlight does not shade them.
    if (glow) {
        auto m = engine::Material::create(engine::ShaderKind::Unlit);
        m->setColor(color);
        r.setSharedMaterial(m);
    } else {
        r.setSharedMaterial(engine::Material::toon(color, 2.f));
    }
}

// The shapes of the scenery kinds, drawn from primitives around the piece's foot.
void buildPiece(engine::Transform& parent, const SceneryItem& item, const ThemeDef& theme) {
    using engine::Mesh;
    // A kind without a branch below would leave an empty object. The reader in GameContent accepts
    // the kinds listed in kSceneryKinds, so a new kind has to be added in both places.
    engine::GameObject& go = engine::GameObject::create(item.kind, &parent);
    go.transform().setPosition(item.position);
    go.transform().setLocalScale(Vec3(item.scale));
    // A fixed turn per position, so that repeated shapes do not line up.
    float turn = std::fmod(item.position.x * 37.f + item.position.z * 11.f, 360.f);
    // The turn depends on the position alone, so a theme looks the same every time: x 2 and z 1
    // give 74 + 11 = 85 degrees.
    go.transform().setRotation(engine::math::angleAxis(turn, {0, 1, 0}));
    engine::Transform& t = go.transform();
    const Color green{0.3f, 0.62f, 0.3f, 1}, bark{0.45f, 0.3f, 0.18f, 1}, stone{0.58f, 0.56f, 0.55f, 1};
    if (item.kind == "island") {
        // The slab is 0.35 thick and centred at -0.17, so its top lies about level with the item's
        // position and the rock hangs below it.
        part(t, roundedBox({1.6f, 0.35f, 1.6f}, 0.12f), {0, -0.17f, 0}, Vec3(1), theme.floor);
        part(t, Mesh::unitSphere(), {0, -0.55f, 0}, {0.7f, 0.6f, 0.7f}, theme.underside);
        part(t, Mesh::unitSphere(), {0, -1.0f, 0}, {0.35f, 0.5f, 0.35f}, darker(theme.underside, 0.8f));
    } else if (item.kind == "tree") {
        part(t, cylinder(0.08f, 0.7f), {0, 0.35f, 0}, Vec3(1), bark);
        part(t, Mesh::unitSphere(), {0, 0.95f, 0}, {0.42f, 0.5f, 0.42f}, green);
        part(t, Mesh::unitSphere(), {0.15f, 1.3f, 0.05f}, {0.28f, 0.3f, 0.28f}, darker(green, 1.15f));
    } else if (item.kind == "bush") {
        part(t, Mesh::unitSphere(), {0, 0.15f, 0}, {0.3f, 0.22f, 0.3f}, darker(green, 1.1f));
        part(t, Mesh::unitSphere(), {0.2f, 0.12f, 0.1f}, {0.2f, 0.16f, 0.2f}, green);
    } else if (item.kind == "rock" || item.kind == "lavaRock") {
        // Both kinds share one shape; the lava rock swaps in a darker base colour and adds a
        // glowing spot on top.
        Color c = item.kind == "rock" ? stone : Color{0.22f, 0.18f, 0.18f, 1};
        part(t, roundedBox({0.6f, 0.45f, 0.5f}, 0.12f), {0, 0.2f, 0}, Vec3(1), c);
        part(t, roundedBox({0.35f, 0.3f, 0.35f}, 0.08f), {0.3f, 0.12f, 0.2f}, Vec3(1), darker(c, 0.9f));
        if (item.kind == "lavaRock")
            part(t, Mesh::unitSphere(), {0.05f, 0.45f, 0}, {0.12f, 0.06f, 0.12f}, {1, 0.45f, 0.1f, 1}, true);
    } else if (item.kind == "cactus") {
        const Color cactus{0.35f, 0.6f, 0.32f, 1};
        part(t, capsule(0.12f, 1.0f), {0, 0.5f, 0}, Vec3(1), cactus);
        part(t, capsule(0.07f, 0.4f), {0.2f, 0.6f, 0}, Vec3(1), cactus);
        part(t, capsule(0.07f, 0.35f), {-0.2f, 0.45f, 0}, Vec3(1), cactus);
    } else if (item.kind == "dune") {
        // Centred on the foot, so the lower half of the flattened sphere lies below the piece's
        // position.
        part(t, Mesh::unitSphere(), {0, 0, 0}, {0.7f, 0.28f, 0.5f}, darker(theme.floor, 0.95f));
    } else if (item.kind == "iceSpike") {
        const Color ice{0.75f, 0.9f, 1, 1};
        part(t, capsule(0.1f, 1.2f), {0, 0.55f, 0}, Vec3(1), ice);
        part(t, capsule(0.07f, 0.7f), {0.2f, 0.32f, 0.1f}, Vec3(1), darker(ice, 0.92f));
        part(t, capsule(0.06f, 0.55f), {-0.17f, 0.25f, -0.05f}, Vec3(1), ice);
    } else if (item.kind == "snowball") {
        part(t, Mesh::unitSphere(), {0, 0.2f, 0}, Vec3(0.22f), {0.97f, 0.98f, 1, 1});
    } else if (item.kind == "ember") {
        part(t, Mesh::unitSphere(), {0, 0.15f, 0}, Vec3(0.12f), {1, 0.55f, 0.15f, 1}, true);
        part(t, Mesh::unitSphere(), {0.15f, 0.35f, 0.05f}, Vec3(0.07f), {1, 0.8f, 0.3f, 1}, true);
    }
}

} // namespace

void ArenaLook::start() {
    follow();
}

void ArenaLook::update() {
    follow();
}

// Shows the theme of the current level (the menu shows the level about to be played).
void ArenaLook::follow() {
    const Level* level = Level::current();
    // A fixed theme wins over the level's, and with neither the name falls back to meadow.
    const std::string name = !fixedTheme.empty() ? fixedTheme : level ? level->theme : std::string("meadow");
    if (name != shown_) apply(GameContent::theme(name));
}

void ArenaLook::apply(const ThemeDef& theme) {
    shown_ = theme.name;
    for (const PlatformParts& p : platforms) {
        paint(p.top.get(), theme.floor);
        paint(p.rim.get(), theme.rim);
        // Each deeper rock layer is 12 percent darker than the first: factors 1, 0.88, 0.76 and so
        // on. The factor stays positive up to index 8.
        for (std::size_t i = 0; i < p.underside.size(); ++i)
            paint(p.underside[i].get(), darker(theme.underside, 1.f - 0.12f * static_cast<float>(i)));
    }
    if (engine::Camera* cam = camera.get()) {
        cam->backgroundColor = theme.skyBottom;
        cam->skyTopColor = theme.skyTop;
        cam->lightDirection = theme.lightDirection;
        cam->lightColor = theme.light;
    }
    buildScenery(theme);
}

void ArenaLook::buildScenery(const ThemeDef& theme) {
    // The pieces hang under one root, so destroying it takes down the whole old set before the new
    // one is built.
    if (engine::GameObject* old = scenery_.get()) engine::destroy(old);
    engine::GameObject& root = engine::GameObject::create("Scenery");
    scenery_ = &root;
    for (const SceneryItem& item : theme.scenery)
        buildPiece(root.transform(), item, theme);
}
