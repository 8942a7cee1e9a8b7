/*
 * Builds, in code, the parts behind the fighters' special skills: the button, the rage gauge, the
 * props and the skill components. Two routes put skills on a fighter: one loops over the skins and
 * fills a controller's list, the other makes one skin's skill for a given user. Both load
 * SkillDefs, put a fresh holder on the body, pack the references into a SkillSite and go through
 * skillAt, which picks a builder by skin index. The widgets are separate object trees under a
 * canvas, and SkillUI and RageUI receive pointers into them. Laser, axes, stick, guitar and flood
 * are left inactive for their skills to show.
 */
#include "game/scenes/SkillSetup.h"

#include "platform/assets/Addressables.h"
#include "platform/assets/UiLayout.h"

#include "framework/ui/Locale.h"
#include "framework/ui/UISafeArea.h"
#include "game/combat/FighterController.h"
#include "game/combat/Hand.h"
#include "game/combat/Redirector.h"
#include "game/flow/LevelManager.h"
#include "game/menu/MenuTexts.h"
#include "game/skills/ArrowController.h"
#include "game/skills/ArrowSkill.h"
#include "game/skills/Crystal.h"
#include "game/skills/FlashSkill.h"
#include "game/skills/ForceRay.h"
#include "game/skills/FreezeSkill.h"
#include "game/skills/HulkSkill.h"
#include "game/skills/JuggernautSkill.h"
#include "game/skills/NarutoSkill.h"
#include "game/skills/NinjaSkill.h"
#include "game/skills/RageUI.h"
#include "game/skills/SkillAttention.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillDefs.h"
#include "game/skills/SkillLook.h"
#include "game/skills/SkillUI.h"
#include "game/skills/TimedSkills.h"
#include "game/skills/Water.h"
#include "game/skills/WaterMan.h"
#include "game/skills/WizardSkill.h"
#include "game/skills/ZeusSkill.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

using engine::rect;

// Half the side as corner radius rounds the square into a circle: a size of 220 gives a radius of
// 110. The result accepts pointer hits unless the caller clears raycastTarget, as radialFill does.
engine::Image& disc(engine::Transform& parent, const std::string& name, float size, Color color) {
    GameObject& go = rect(parent, name, {0.5f, 0.5f}, {0, 0}, {size, size});
    auto& img = go.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = size * 0.5f;
    return img;
}

// A bold outlined text on `go` that shrinks to fit a longer translation.
engine::Text& textOn(GameObject& go, float fontSize, const std::string& text = {}) {
    auto& t = go.addComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.style = engine::FontStyle::Bold;
    t.outline = true;
    // The value handed over is half the nominal size, so the hint's 46 point text passes 23.
    t.shrinkToFit(fontSize * 0.5f); // a longer translation shrinks instead of leaving its box
    return t;
}

engine::Text& label(engine::Transform& parent, const std::string& text, Vec2 size, float fontSize) {
    return textOn(rect(parent, "Label", {0.5f, 0.5f}, {0, 0}, size), fontSize, text);
}

// The fill runs round the circle from the top, and the fill amount is the share of the full turn
// that is drawn: 0.25 would show a quarter. It starts at 0, so nothing of it is seen until its
// owner raises the amount.
engine::Image& radialFill(engine::Transform& parent, const std::string& name, float size, Color color) {
    engine::Image& img = disc(parent, name, size, color);
    img.type = engine::ImageType::Filled;
    img.fillMethod = engine::FillMethod::Radial360;
    img.fillOrigin = engine::fill_origin::RadialTop;
    img.raycastTarget = false;
    img.setFillAmount(0.f);
    return img;
}

// The skill screens' layout, its text ids checked against the game's texts.
engine::UiLayout skillLayout() {
    // The predicate lets the loader ask whether a text id exists in the game. If no layout comes
    // back, an empty one takes its place, so the builders run on with lookups that find nothing
    // instead of having to handle a missing layout.
    return engine::UiLayout::load("skill",
                                  [](const std::string& id) { return menu_text::find(id) != nullptr; })
        .value_or(engine::UiLayout{});
}

// A label across `parent` of `size` showing the words (text id) of the layout's element `key`.
engine::Text& label(engine::Transform& parent, const engine::UiLayout& layout, const std::string& key,
                    Vec2 size) {
    // The string is left empty because the words come from the binding to the layout's text id.
    // The font size is read from the same element, so the box size is what the caller still
    // decides in code.
    engine::Text& t = label(parent, std::string(), size, layout.fontSize(key));
    menu_text::bind(t, layout.textId(key));
    return t;
}

// A lookup that returns the id itself is taken to mean there is no translation, and the look's own
// fallback wording is used. A translation spelt exactly like its id would be replaced in the same
// way.
std::string hintText(const SkillLook& look) {
    std::string t = Vornkit::Locale::GetText(look.hintSid);
    return t == look.hintSid ? look.hintFallback : t;
}

// The position is local to the parent, so a piece moves, turns and hides with the object it is
// hung on. The new object is returned so that callers can rotate it or hang further pieces on it,
// as the magic stick does with its star.
GameObject& part(engine::Transform& parent, const std::string& name, Vec3 at,
                 std::shared_ptr<engine::Mesh> mesh, Color color) {
    GameObject& go = GameObject::create(name, &parent);
    go.transform().setLocalPosition(at);
    auto& r = go.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.setSharedMaterial(engine::Material::toon(color));
    return go;
}

// The trail starts without emitting, so a limb draws nothing until its skill turns it on. The end
// colour repeats the start's red, green and blue with alpha 0, which fades the tail out without
// shifting its hue. Callers may still retune the returned trail, as ninjaAt does.
engine::TrailRenderer& trail(GameObject& limb, Color color) {
    auto& t = limb.addComponent<engine::TrailRenderer>();
    t.time = 0.35f;
    t.startWidth = 0.12f;
    t.startColor = color;
    t.endColor = {color.r, color.g, color.b, 0};
    t.emitting = false;
    return t;
}

// A trigger volume that moves with its object.
void movingTrigger(GameObject& go, Vec3 size, Vec3 centre) {
    auto& rb = go.addComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body is not pushed about by the simulation and follows
    // its transform. Being a trigger, the box reports overlaps instead of shoving the fighters
    // aside.
    rb.setIsKinematic(true);
    rb.setUseGravity(false);
    auto& box = go.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setCenter(centre);
    box.setIsTrigger(true);
}

// Emits `count` particles at time 0 and nothing afterwards, without gravity, so they fly straight
// out. Both callers pass an end colour with alpha 0 to fade the particles away. Whether the burst
// plays by itself is left to the caller: wizardAt switches that off, lightningPrefab leaves it as
// it is.
engine::ParticleSystem& burstOn(GameObject& go, Color from, Color to, int count, float speed, float size,
                                float life) {
    auto& ps = go.addComponent<engine::ParticleSystem>();
    ps.duration = 0.2f;
    ps.startColor = from;
    ps.endColor = to;
    ps.startSpeed = speed;
    ps.startSize = size;
    ps.startLifetime = life;
    ps.gravityModifier = 0.f;
    ps.bursts = {{0.f, count}};
    return ps;
}

// An arrow: a shaft with a head and a trail, homing on its target.
engine::Prefab arrowPrefab() {
    // The prefab carries a function that fills in a new object, so changes made here reach the
    // arrows created afterwards.
    return engine::Prefab("Arrow", [](GameObject& go) {
        go.setLayer(11); // meets the fighters' bones and the floor, not the walking capsules
        auto& rb = go.addComponent<engine::Rigidbody>();
        rb.setUseGravity(false);
        rb.setMass(0.2f);
        auto& col = go.addComponent<engine::CapsuleCollider>();
        auto& line = go.addComponent<engine::TrailRenderer>();
        line.time = 0.4f;
        line.startWidth = 0.08f;
        line.startColor = {1, 1, 1, 0.8f};
        part(go.transform(), "Shaft", {0, 0, 0}, engine::Mesh::cylinder(0.025f, 0.9f, 8),
             {0.55f, 0.35f, 0.15f, 1});
        // Half of the shaft's 0.9 length is 0.45, so the head sits on the shaft's lower end and
        // the arrow points along its local -Y. A longer shaft needs the head moved by half the
        // difference.
        part(go.transform(), "Head", {0, -0.45f, 0}, engine::Mesh::box({0.08f, 0.15f, 0.08f}),
             {0.7f, 0.7f, 0.75f, 1});
        auto& a = go.addComponent<Scripts::Skills::other::ArrowController>();
        // The collider, body and trail sit on the same object as the controller, so these pointers
        // stay good for as long as the arrow exists.
        a.col = &col;
        a.body = &rb;
        a.line = &line;
    });
}

// A lightning strike: a bright column and a flash of sparks that remove themselves.
engine::Prefab lightningPrefab() {
    return engine::Prefab("Lightning", [](GameObject& go) {
        auto& bolt = go.addComponent<engine::LineRenderer>();
        // The points are local, so the zig-zag follows the position and turn given to the object.
        // The last point is the origin, which makes the object's own position the place where the
        // bolt lands.
        bolt.useWorldSpace = false;
        // Zig-zag from high above down to the body (the object is turned so its +Z points down).
        bolt.positions = {{0, 0, -12},    {0.4f, 0, -9},  {-0.3f, 0, -6},
                          {0.35f, 0, -3}, {-0.2f, 0, -1}, {0, 0, 0}};
        bolt.startWidth = 0.25f;
        bolt.endWidth = 0.12f;
        bolt.startColor = {0.8f, 0.9f, 1, 1};
        bolt.endColor = {1, 1, 1, 1};
        burstOn(go, {0.8f, 0.9f, 1, 1}, {0.4f, 0.6f, 1, 0}, 40, 5.f, 0.12f, 0.5f);
        // The removal is scheduled while the strike is being built. 0.6 seconds outlasts the
        // sparks, which are emitted at time 0 and live for 0.5; a longer particle life needs a
        // later removal, or the sparks are cut off.
        engine::destroy(&go, 0.6f);
    });
}

// An ice crystal: a cluster of pale blue blocks around a frozen enemy.
engine::Prefab crystalPrefab() {
    return engine::Prefab("IceCrystal", [](GameObject& go) {
        Color ice{0.6f, 0.9f, 1.f, 0.6f};
        // A box 2.1 high centred at 1.0 reaches from -0.05 to 2.05, so the block dips slightly
        // below the object's origin and leaves no gap at the feet. The two shards lean in opposite
        // directions to break up its outline.
        part(go.transform(), "Core", {0, 1.0f, 0}, engine::Mesh::box({0.9f, 2.1f, 0.9f}), ice);
        part(go.transform(), "ShardL", {-0.45f, 0.7f, 0.1f}, engine::Mesh::box({0.35f, 1.3f, 0.35f}), ice)
            .transform()
            .setLocalRotation(engine::math::euler(0, 0, 20));
        part(go.transform(), "ShardR", {0.45f, 0.8f, -0.1f}, engine::Mesh::box({0.35f, 1.5f, 0.35f}), ice)
            .transform()
            .setLocalRotation(engine::math::euler(0, 0, -18));
        go.addComponent<Scripts::Skills::other::Crystal>();
    });
}

// Skill `skin`'s component on `holder`, with its cool-down from content/skills.json.
template <class T> T& addSkill(GameObject& holder, std::size_t skin) {
    // Works for component types with a coolDown member. The index must belong to the skin whose
    // skill T is, since it selects the tuning entry; the other values of that entry are copied by
    // the callers.
    T& s = holder.addComponent<T>();
    s.coolDown = SkillDefs::get(skin).coolDown;
    return s;
}

// Where a skill is put: the fighter it works for and the object that carries most skills.
struct SkillSite {
    // The struct owns nothing and lives for one install call. Builders take from it the pointers
    // that a skill has to keep.
    GameObject& holder;
    Redirector& fighter;
    // Parent of the props that travel with the fighter, such as the laser, the axes and the
    // guitar.
    engine::Transform& body;
    FighterController& controller;
    // May be empty, which narutoAt tests before it builds anything from it.
    const engine::Prefab& ally;
};

// Both install functions call SkillDefs::ensureLoaded before they reach a builder, and a new
// caller has to do the same.
const SkillDef& def(std::size_t skin) {
    return SkillDefs::get(skin);
}

// The two install routes wire this skill differently. With a user it gets the mesh object as its
// figure; without one it gets the node above the hip and the mesh's transform. Scale, duration and
// damage are the same for both.
Skill* hulkAt(const SkillSite& at, SkillUser* user) {
    HulkSkill& hulk = addSkill<HulkSkill>(at.holder, 2);
    if (user) {
        hulk.figure = at.fighter.mesh;
    } else {
        // The hip's parent is taken, not the hip itself. A fighter without a hip or a mesh leaves
        // the matching pointer null, so the skill must allow for that.
        hulk.ragDoll = at.fighter.hip() ? at.fighter.hip()->parent() : nullptr;
        hulk.skinTr = at.fighter.mesh ? &at.fighter.mesh->transform() : nullptr;
    }
    hulk.scaleFactor = def(2).scale;
    hulk.durationTime = def(2).duration;
    hulk.damageFactor = def(2).damage;
    return &hulk;
}

// The axes turn on their own object about the fighter's middle.
Skill* jugernautAt(const SkillSite& at) {
    GameObject& spinner = GameObject::create("AxeSpin", &at.body);
    spinner.transform().setLocalPosition({0, 0, 0});
    JuggernautSkill& jug = spinner.addComponent<JuggernautSkill>();
    // The component sits on the spinner and not on the shared holder, so addSkill cannot be used
    // and the cool-down is copied by hand.
    jug.coolDown = def(3).coolDown;
    jug.duration = def(3).duration;
    jug.speed = def(3).speed;
    // The side is also the sign of the x offsets, which mirrors the two axes. For the left one the
    // axe stands at -0.7 and its blade another -0.3 further out, so the blade is at -1.0 from the
    // spinner's middle.
    for (float side : {-1.f, 1.f}) {
        GameObject& axe = GameObject::create(side < 0 ? "LeftAxe" : "RightAxe", &spinner.transform());
        axe.transform().setLocalPosition({side * 0.7f, 1.0f, 0});
        part(axe.transform(), "Handle", {0, 0, 0}, engine::Mesh::box({0.6f, 0.06f, 0.06f}),
             {0.45f, 0.3f, 0.15f, 1});
        part(axe.transform(), "Blade", {side * 0.3f, 0.1f, 0}, engine::Mesh::box({0.12f, 0.35f, 0.04f}),
             {0.75f, 0.75f, 0.8f, 1});
        // Switching off the axe object hides the handle and the blade with it, so the skill has
        // one object per side to show.
        axe.setActive(false);
        (side < 0 ? jug.leftAxe : jug.rightAxe) = &axe;
    }
    return &jug;
}

Skill* cyborgAt(const SkillSite& at, SkillUser* user) {
    CyborgSkill& cyborg = addSkill<CyborgSkill>(at.holder, 5);
    GameObject& laser = GameObject::create("Laser", &at.body);
    laser.transform().setLocalPosition({0, 1.2f, 0.2f});
    auto& line = laser.addComponent<engine::LineRenderer>();
    line.useWorldSpace = false;
    // The beam runs 6 units along the laser's own +Z. Local points let it turn with the body it
    // hangs on.
    line.positions = {{0, 0, 0}, {0, 0, 6}};
    line.startWidth = 0.12f;
    line.endWidth = 0.05f;
    line.startColor = {1, 0.1f, 0.1f, 1};
    line.endColor = {1, 0.5f, 0.4f, 0.6f};
    // A depth of 5.4 centred at 3.3 covers z from 0.6 to 6.0. The trigger thus ends where the beam
    // ends and leaves out the first 0.6 in front of the fighter. If the beam's length changes,
    // both numbers have to follow.
    movingTrigger(laser, {0.3f, 0.4f, 5.4f}, {0, 0, 3.3f});
    auto& ray = laser.addComponent<Scripts::Skills::other::ForceRay>();
    // Without a user the ray keeps its default owner, which is the case for the skills listed in
    // the controller.
    if (user) ray.owner = SkillActor(*user);
    laser.setActive(false);
    cyborg.line = &line;
    cyborg.duration = def(5).duration;
    return &cyborg;
}

Skill* flashAt(const SkillSite& at) {
    FlashSkill& flash = addSkill<FlashSkill>(at.holder, 7);
    flash.duration = def(7).duration;
    flash.timeScale = def(7).timeScale;
    flash.addDamage = def(7).damage;
    FighterController& f = at.controller;
    // The controller's own animator comes first; the one on the body is the fallback when the
    // controller has none.
    flash.playerAnim =
        f.animator ? f.animator
                   : engine::Ref<engine::Animator>(at.body.gameObject().getComponent<engine::Animator>());
    // A missing limb is skipped, so the list holds between zero and four trails, and a position in
    // it does not tell which limb a trail belongs to.
    for (const engine::Ref<Hand>* h : {&f.lHand, &f.rHand, &f.lFoot, &f.rFoot})
        if (Hand* hand = h->get())
            flash.renderers.emplace_back(&trail(hand->gameObject(), {1, 0.9f, 0.2f, 0.9f}));
    return &flash;
}

Skill* ninjaAt(const SkillSite& at) {
    NinjaSkill& ninja = addSkill<NinjaSkill>(at.holder, 8);
    // Without a right hand the skill is still returned, just with no trail assigned to its line.
    if (Hand* hand = at.controller.rHand.get()) {
        engine::TrailRenderer& t = trail(hand->gameObject(), {0.2f, 0.2f, 0.3f, 0.9f});
        t.time = 0.6f;
        t.startWidth = 0.3f;
        // The trail was already created without emitting; here the component is disabled as well,
        // so it has to be enabled before its emitting flag can have an effect.
        t.setEnabled(false);
        ninja.line = &t;
    }
    return &ninja;
}

// The ally appears beside the fighter; without an ally to call in, skin 9 has no skill.
Skill* narutoAt(const SkillSite& at) {
    GameObject& allyPoint = GameObject::create("AllyPoint", &at.body);
    allyPoint.transform().setLocalPosition({1.3f, 0, 0});
    // The null goes back through skillAt. installSkills stores it as an empty entry, and
    // installSkill returns it to its caller.
    if (!at.ally) return nullptr;
    // The component is added to the point itself, 1.3 to the side of the body, so its own
    // transform marks the place beside the fighter. For that reason the cool-down is set here and
    // not by addSkill.
    NarutoSkill& naruto = allyPoint.addComponent<NarutoSkill>();
    naruto.coolDown = def(9).coolDown;
    naruto.time = def(9).duration;
    naruto.friend_ = at.ally;
    return &naruto;
}

Skill* wizardAt(const SkillSite& at) {
    WizardSkill& wizard = addSkill<WizardSkill>(at.holder, 12);
    GameObject& stick = part(at.body, "MagicStick", {0.3f, 1.2f, 0.3f},
                             engine::Mesh::cylinder(0.03f, 1.1f, 8), {0.5f, 0.3f, 0.15f, 1});
    // The stick is 1.1 long, so its upper end lies at 0.55. A star of radius 0.1 centred at 0.6
    // reaches down to 0.5 and so overlaps the tip instead of floating above it.
    part(stick.transform(), "Star", {0, 0.6f, 0}, engine::Mesh::sphere(0.1f, 12, 8), {1, 0.85f, 0.2f, 1});
    stick.setActive(false);
    wizard.magicStick = &stick;
    // Joins two layers into one mask. Layer 11 is also the one arrowPrefab puts its arrows on.
    wizard.mask = engine::LayerMask::layer(11) | engine::LayerMask::layer(12);
    wizard.radius = def(12).radius;
    GameObject& blastGo = GameObject::create("Blast", &at.body);
    blastGo.transform().setLocalPosition({0, 1.f, 0});
    engine::ParticleSystem& blast =
        burstOn(blastGo, {0.8f, 0.4f, 1, 1}, {0.4f, 0.1f, 1, 0}, 120, 8.f, 0.2f, 0.6f);
    // Without this the burst could go off as soon as the fighter is built; it has to wait until
    // the skill plays it.
    blast.playOnAwake = false;
    wizard.effect = &blast;
    return &wizard;
}

Skill* waterManAt(const SkillSite& at, SkillUser* user) {
    WaterMan& flood = addSkill<WaterMan>(at.holder, 14);
    flood.time = def(14).duration;
    flood.speed = def(14).speed;
    // Created without a parent, so the flood stays put in the world while the fighter walks about.
    // It begins at the sunk position that WaterMan defines.
    GameObject& water = GameObject::create("Flood");
    water.transform().setPosition(WaterMan::kSunk);
    // Raised, the water's surface stands at 3.2, over the fighters and under the camera.
    GameObject& surface = GameObject::create("Water", &water.transform());
    // The box is 3.2 high and centred 1.6 below the root, which puts its top exactly at the root's
    // origin. The root's height is therefore the water level.
    surface.transform().setLocalPosition({0, -1.6f, 0});
    auto& waterMesh = surface.addComponent<engine::MeshRenderer>();
    waterMesh.mesh = engine::Mesh::box({40.f, 3.2f, 40.f});
    waterMesh.setSharedMaterial(engine::Material::toon({0.15f, 0.45f, 0.95f, 0.45f}, 0.f));
    // Size and centre repeat those of the visible box, so the volume that triggers is the volume
    // that is seen. The numbers have to be changed together.
    movingTrigger(water, {40.f, 3.2f, 40.f}, {0, -1.6f, 0});
    auto& volume = water.addComponent<Scripts::Skills::other::Water>();
    if (user) volume.owner = SkillActor(*user);
    water.setActive(false);
    // The skill receives the root's transform; moving it carries the surface and the trigger along
    // together.
    flood.water = &water.transform();
    return &flood;
}

Skill* musicianAt(const SkillSite& at) {
    MusicianSkill& music = addSkill<MusicianSkill>(at.holder, 15);
    music.duration = def(15).duration;
    GameObject& guitar = part(at.body, "Guitar", {0.25f, 1.0f, 0.25f}, engine::Mesh::box({0.3f, 0.12f, 0.7f}),
                              {0.8f, 0.25f, 0.1f, 1});
    guitar.transform().setLocalRotation(engine::math::euler(0, 0, 35));
    part(guitar.transform(), "Neck", {0, 0, 0.6f}, engine::Mesh::box({0.06f, 0.05f, 0.6f}),
         {0.3f, 0.2f, 0.1f, 1});
    guitar.setActive(false);
    music.guitar = &guitar;
    GameObject& notesGo = GameObject::create("Notes", &at.body);
    notesGo.transform().setLocalPosition({0, 1.6f, 0});
    auto& notes = notesGo.addComponent<engine::ParticleSystem>();
    notes.playOnAwake = false;
    // The notes come in a steady stream and not as a burst. At 8 a second with a life of 1.5
    // seconds, about 12 are in the air once the stream has settled.
    notes.loop = true;
    notes.rateOverTime = 8;
    notes.startSpeed = 1.2f;
    notes.startSize = 0.12f;
    notes.endSize = 0.06f;
    notes.startLifetime = 1.5f;
    // A negative factor reverses gravity, so the notes drift gently upwards.
    notes.gravityModifier = -0.1f;
    notes.coneAngle = 40;
    notes.startColor = {1, 0.3f, 0.8f, 1};
    notes.endColor = {0.4f, 0.3f, 1, 0};
    music.notes = &notes;
    return &music;
}

// Skin `skin`'s skill at `at`, and what it brings along; nullptr for a skin without one.
Skill* skillAt(const SkillSite& at, std::size_t skin, SkillUser* user) {
    // The case numbers are skin indices and must agree with the order of the entries in SkillDefs.
    // Skins 2, 5 and 14 are handed the user, because their builders set up ownership or wiring
    // with it; the other cases are built the same for both install routes.
    switch (skin) {
    case 0: {
        BoxerSkill& boxer = addSkill<BoxerSkill>(at.holder, 0);
        boxer.durationTime = def(0).duration;
        return &boxer;
    }
    case 1:
        return &addSkill<KillerSkill>(at.holder, 1);
    case 2:
        return hulkAt(at, user);
    case 3:
        return jugernautAt(at);
    case 4: {
        WrestlerSkill& wrestler = addSkill<WrestlerSkill>(at.holder, 4);
        wrestler.durationTime = def(4).duration;
        return &wrestler;
    }
    case 5:
        return cyborgAt(at, user);
    case 6: {
        AstronautSkill& astronaut = addSkill<AstronautSkill>(at.holder, 6);
        astronaut.duration = def(6).duration;
        return &astronaut;
    }
    case 7:
        return flashAt(at);
    case 8:
        return ninjaAt(at);
    case 9:
        return narutoAt(at);
    case 10: {
        ArrowSkill& arrow = addSkill<ArrowSkill>(at.holder, 10);
        // The skill is given a prefab and not an object, so there is no arrow in the scene until
        // one is made from it.
        arrow.arrowPref = arrowPrefab();
        return &arrow;
    }
    case 11: {
        ZeusSkill& zeus = addSkill<ZeusSkill>(at.holder, 11);
        zeus.system = lightningPrefab();
        zeus.force = def(11).force;
        zeus.radius = def(11).radius;
        return &zeus;
    }
    case 12:
        return wizardAt(at);
    case 13: {
        FreezeSkill& freeze = addSkill<FreezeSkill>(at.holder, 13);
        freeze.crystal = crystalPrefab();
        freeze.duration = def(13).duration;
        return &freeze;
    }
    case 14:
        return waterManAt(at, user);
    case 15:
        return musicianAt(at);
    default:
        return nullptr;
    }
}

// The object on the fighter's body that carries its skills.
GameObject& skillHolder(engine::Transform& body) {
    // A new object is made on every call, so a second install on the same body adds another holder
    // beside the first.
    GameObject& holder = GameObject::create("Skills", &body);
    holder.transform().setLocalPosition({0, 0, 0});
    return holder;
}

} // namespace

// On return the button, the overlay, the hint and the unlock window are all inactive, and it is up
// to SkillUI to show them. The click handlers capture the SkillUI by reference, so it must live at
// least as long as the buttons.
SkillUI& buildSkillButton(engine::Transform& canvas) {
    const engine::UiLayout layout = skillLayout();
    GameObject& holder = layout.create(Vornkit::UISafeArea::panel(canvas), "SkillUI");
    SkillUI& ui = holder.addComponent<SkillUI>();
    GameObject& root = rect(holder.transform(), "SkillButton", {0.5f, 0.5f}, {0, 0}, {220, 220});
    ui.skillUI = &root;
    ui.anim = &root.addComponent<SkillAttention>();
    disc(root.transform(), "Back", 220, {0.1f, 0.1f, 0.15f, 0.8f});
    // The charge: one ring that fills clockwise around the icon; full means ready.
    engine::Image& ring = radialFill(root.transform(), "Ring", 220, {1, 0.82f, 0.2f, 1});
    // The disc covers the middle of the ring's full circle: of the 220 across, 184 are hidden,
    // which leaves a visible band 18 wide. The 172 icon then fits inside the inner disc.
    disc(root.transform(), "Inner", 184, {0.1f, 0.1f, 0.15f, 1}).raycastTarget = false;
    const auto& looks = skillLooks();
    // Entries are added in the order of the looks, so entry i of skillsF, the object "Icon" plus i
    // and the icon address for i all belong to the same skin.
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const SkillLook& look = looks[i];
        Color c{look.r, look.g, look.b, 1};
        SkillUIP p;
        p.text = hintText(look);
        // Both the words as they read now and the text id are stored, so the hint can be looked up
        // again if the language changes.
        p.sid = look.hintSid;
        p.color = c;
        // The entries share the one ring as their second fill, while the first fill is the skin's
        // own icon. Changing the ring through one entry therefore changes it for the others too.
        p.fill2 = &ring;
        GameObject& icon =
            rect(root.transform(), "Icon" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {172, 172});
        auto& img = icon.addComponent<engine::Image>();
        img.preserveAspect = true;
        img.raycastTarget = false;
        engine::Addressables::loadSpriteInto(img, skillIconAddress(static_cast<int>(i)));
        p.fill1 = &img;
        icon.setActive(false);
        ui.skillsF.push_back(p);
    }
    // The whole button is the tap target.
    auto& hit = root.addComponent<engine::Image>();
    // Fully transparent, so this image catches the pointer without changing the picture. Its
    // corner radius of 110 is half the button's 220, the same circle as the back disc.
    hit.color = {0, 0, 0, 0};
    hit.cornerRadius = 110;
    root.addComponent<engine::Button>().onClick.subscribe([&ui] { ui.StartSkill(); });

    // The overlay hangs on the holder and not on the button's root, so it can be shown while the
    // button is hidden. A tap on it asks for the reward window instead of starting the skill.
    GameObject& block = layout.create(holder.transform(), "SkillUI/Block");
    auto& blockImg = block.addComponent<engine::Image>();
    blockImg.color = {0, 0, 0, 0.7f};
    blockImg.cornerRadius = 115;
    label(block.transform(), layout, "SkillUI/Block", {200, 120});
    block.addComponent<engine::Button>().onClick.subscribe([&ui] { ui.ShowNeedReward(); });
    block.setActive(false);
    ui.block = &block;

    // The skill's banner sits at the top, under the level's progress, where it hides no fighter.
    GameObject& hint = rect(canvas, "SkillHint", {0.5f, 1.f}, {0, -330}, {520, 110});
    auto& bg = hint.addComponent<engine::Image>();
    bg.cornerRadius = 40;
    // The banner lets pointer hits pass, so it does not swallow taps meant for what lies beneath
    // it.
    bg.raycastTarget = false;
    ui.bgHint = &bg;
    ui.hintText = &label(hint.transform(), "", {500, 100}, 46);
    hint.setActive(false);
    ui.skillHint = &hint;

    GameObject& win = GameObject::create("SkillUnlocked", &canvas);
    // The dark backdrop stretches over the whole canvas, while the title, icon and button go on a
    // safe-area panel inside it, clear of screen cut-outs.
    win.addComponent<engine::RectTransform>().stretchToParent();
    win.addComponent<engine::Image>().color = {0, 0, 0, 0.75f};
    engine::Transform& winSafe = Vornkit::UISafeArea::panel(win.transform());
    GameObject& title = layout.create(winSafe, "SkillUnlocked/Title");
    menu_text::bind(textOn(title, layout.fontSize("SkillUnlocked/Title")),
                    layout.textId("SkillUnlocked/Title"));
    GameObject& popupIcon = layout.create(winSafe, "SkillUnlocked/Icon");
    ui.popupIcon = &popupIcon.addComponent<engine::Image>();
    ui.popupIcon->preserveAspect = true;
    ui.popupIcon->raycastTarget = false;
    GameObject& ok = layout.create(winSafe, "SkillUnlocked/Close");
    auto& okImg = ok.addComponent<engine::Image>();
    okImg.color = {0.2f, 0.75f, 0.3f, 1};
    okImg.cornerRadius = 45;
    label(ok.transform(), layout, "SkillUnlocked/Close", {400, 140});
    engine::Button& use = ok.addComponent<engine::Button>();
    use.onClick.subscribe([&ui] { ui.CloseNeedReward(); });
    auto& popupFocus = win.addComponent<engine::FocusScope>();
    // The one button is both the first choice and the cancel target, so a player without a pointer
    // can leave the window by confirming or by going back.
    popupFocus.defaults = {&use};
    popupFocus.cancels = {&use};
    win.setActive(false);
    ui.blockWin = &win;
    root.setActive(false);
    return ui;
}

RageUI& buildRageGauge(engine::Transform& canvas) {
    const engine::UiLayout layout = skillLayout();
    GameObject& bar = layout.create(Vornkit::UISafeArea::panel(canvas), "Rage");
    auto& back = bar.addComponent<engine::Image>();
    back.color = {0.1f, 0.1f, 0.15f, 0.6f};
    back.cornerRadius = 20;
    back.raycastTarget = false;
    RageUI& rage = bar.addComponent<RageUI>();
    GameObject& marker = rect(bar.transform(), "Marker", {0.5f, 0.5f}, {0, -205}, {70, 24});
    auto& m = marker.addComponent<engine::Image>();
    m.color = {1, 0.3f, 0.1f, 1};
    m.cornerRadius = 12;
    m.raycastTarget = false;
    rage.range = marker.getComponent<engine::RectTransform>();
    // The ends of the marker's travel, 410 units in all, with 0 at half. The lower end repeats the
    // marker's starting offset, so the gauge begins at its bottom; the two belong together.
    rage.minMaxPos = {-205, 205};
    // Its name above it, so that it is not taken for a second punch gauge.
    GameObject& caption = layout.create(bar.transform(), "Rage/Caption");
    auto& text = textOn(caption, layout.fontSize("Rage/Caption"));
    text.alignment = engine::TextAnchor::MiddleLeft;
    // Bound, not set: the language table loads after the scene is built.
    menu_text::bind(text, layout.textId("Rage/Caption"));
    return rage;
}

void installSkills(SkillController& controller, Redirector& player, const engine::Prefab& ally) {
    engine::Transform* body = player.bodyTransform();
    FighterController* fighter = player.fighterController.get();
    // Returning before the list is cleared leaves the controller's earlier skills in place when
    // the fighter has no body or controller.
    if (!body || !fighter) return;
    GameObject& holder = skillHolder(*body);
    controller.skills.clear();
    // Has to come before the loop, which takes its bound from the loaded names and its tuning from
    // the loaded entries.
    SkillDefs::ensureLoaded();
    const SkillSite at{holder, player, *body, *fighter, ally};
    // One entry is added per skin, even when skillAt gives null, so that skills[i] belongs to skin
    // i. Dropping the null for skin 9 would shift skins 10 to 15 down by one.
    for (std::size_t skin = 0; skin < SkillDefs::names().size(); ++skin)
        controller.skills.emplace_back(skillAt(at, skin, nullptr));
}

Skill* installSkill(Redirector& fighter, int skin, const engine::Prefab& ally, SkillUser& user) {
    engine::Transform* body = fighter.bodyTransform();
    FighterController* controller = fighter.fighterController.get();
    // A negative skin is turned away here because the cast to an unsigned index below would make
    // it a huge number. A skin beyond the known cases passes this test and gets null from
    // skillAt's default.
    if (!body || !controller || skin < 0) return nullptr;
    SkillDefs::ensureLoaded();
    const SkillSite at{skillHolder(*body), fighter, *body, *controller, ally};
    Skill* skill = skillAt(at, static_cast<std::size_t>(skin), &user);
    // The user is set once the skill is fully wired, and the check covers skins without a skill.
    if (skill) skill->setUser(user);
    return skill;
}

void setUpSkills(SkillController& controller, engine::Transform& canvas, Redirector& player,
                 const engine::Prefab& ally) {
    // The returned widgets are not needed here; they live on in the canvas tree.
    buildSkillButton(canvas);
    buildRageGauge(canvas);
    installSkills(controller, player, ally);
}

void setUpSkills(SkillController& controller, Redirector& player, const engine::Prefab& ally) {
    GameObject& canvasGo = GameObject::create("SkillCanvas");
    canvasGo.addComponent<engine::RectTransform>();
    // Canvases with a lower sorting order are drawn beneath this one, and those with a higher
    // order above it.
    canvasGo.addComponent<engine::Canvas>().sortingOrder = 10;
    setUpSkills(controller, canvasGo.transform(), player, ally);
}
