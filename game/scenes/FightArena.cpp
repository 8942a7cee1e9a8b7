/*
 * Turns level definitions into scene objects: floating platforms, floor pieces, props and
 * fighters. For the campaign, buildLevels makes one inactive object per definition and gives it a
 * populate callback, which leads through populateLevel to the fighters first and then to the
 * shared floor and prop code. Versus arenas use the same platform and prop code but pass no Level,
 * and that null is what turns off the campaign-only props. Solid floors go through walkingSurface,
 * so the collider is deeper than the mesh while the tops stay level.
 */
#include "game/scenes/FightArena.h"

#include "game/combat/Barrel.h"
#include "game/combat/DieTrigger.h"
#include "game/combat/EnemyController.h"
#include "game/combat/Nice.h"
#include "game/combat/PunchTutorTrigger.h"
#include "game/combat/Redirector.h"
#include "game/combat/TrainingDummy.h"
#include "game/combat/TransparentTrigger.h"
#include "game/combat/TriggerAttack.h"
#include "game/combat/WaterPlayer.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace scenes {

namespace {

// A soft spot on the floor under a loose object, fading as it is thrown up.
void addShadow(engine::GameObject& go, float radius) {
    auto& shadow = go.addComponent<engine::BlobShadow>();
    shadow.radius = radius;
    shadow.opacity = 0.3f;
}

// Returns the renderer so that callers can keep a pointer to it, as the platform parts and the
// fading scenery do. An outline of 0 is passed for the see-through volumes.
engine::MeshRenderer& paint(engine::GameObject& go, std::shared_ptr<engine::Mesh> mesh, engine::Color color,
                            float outline = 3.f) {
    auto& r = go.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.setSharedMaterial(engine::Material::toon(color, outline));
    return r;
}

engine::BoxCollider& box(engine::GameObject& go, engine::Vec3 size, bool trigger) {
    auto& c = go.addComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setIsTrigger(trigger);
    return c;
}

// The collider of a slab or a floor box whose top is the walking surface: as wide as the box and
// reaching 2 m further down than it looks. A bone that a fighter's joints drag into the solid
// sideways, over the edge below the top, is pushed out through the nearest face; in a box only 1 m
// thick that face can be the underside, and the bone would hang below it, held by its joints.
engine::BoxCollider& walkingSurface(engine::GameObject& go, engine::Vec3 size) {
    constexpr float kExtraDepth = 2.f;
    // The centre drops by half of the added depth, so the top does not move. A slab 1 m thick gets
    // a box 3 m high centred at -1, which spans -2.5 to +0.5, and +0.5 is also the top of the
    // mesh.
    engine::BoxCollider& c = box(go, {size.x, size.y + kExtraDepth, size.z}, false);
    c.setCenter({0, -kExtraDepth * 0.5f, 0});
    c.setFriction(0.8f);
    return c;
}

// A floating slab: the walking surface, a rim one step lower all round its edge and a rock that
// narrows below it, so that the edge reads as a drop. Only the slab collides (walkingSurface).
engine::GameObject& platform(const char* name, engine::Vec3 centre, engine::Vec3 size, engine::Color top,
                             ArenaLook::PlatformParts& parts) {
    engine::GameObject& go = engine::GameObject::create(name);
    go.setLayer(kFloorLayer);
    go.transform().setPosition(centre);
    parts.top = &paint(go, engine::Mesh::roundedBox(size, 0.15f), top);
    walkingSurface(go, size);
    // Offsets are measured from the slab's centre. The pieces get a renderer and no collider, so
    // bones can pass through the rim and the rock.
    auto piece = [&](const char* part, engine::Vec3 at, engine::Vec3 pieceSize, float radius) {
        engine::GameObject& child = engine::GameObject::create(part, &go.transform());
        child.transform().setLocalPosition(at);
        return &paint(child, engine::Mesh::roundedBox(pieceSize, radius), {0.45f, 0.32f, 0.25f, 1});
    };
    const float half = size.y * 0.5f;
    // The rim's top lies 0.13 above the slab's underside, whatever the thickness: its centre is
    // 0.12 below the underside and it is 0.5 high. It sticks out 0.175 on each side.
    parts.rim = piece("Rim", {0, -half - 0.12f, 0}, {size.x + 0.35f, 0.5f, size.z + 0.35f}, 0.12f);
    // Each piece starts a little above the end of the one before, so no gap shows between them.
    // Measured down from the slab's underside they span 0.30 to 1.20, 1.15 to 2.05 and 2.0 to 2.8,
    // and the rim ends at 0.37. Changing one height or offset means checking its neighbours.
    parts.underside.push_back(
        piece("Underside", {0, -half - 0.75f, 0}, {size.x * 0.9f, 0.9f, size.z * 0.9f}, 0.2f));
    parts.underside.push_back(
        piece("Underside", {0, -half - 1.6f, 0}, {size.x * 0.65f, 0.9f, size.z * 0.65f}, 0.25f));
    parts.underside.push_back(
        piece("Underside", {0, -half - 2.4f, 0}, {size.x * 0.35f, 0.8f, size.z * 0.35f}, 0.25f));
    return go;
}

// `level` is the campaign's level the prop belongs to; versus arenas have none (their tripwires
// have no sleepers to wake).
void addProp(engine::GameObject& levelGo, Level* level, const PropDef& p, const FightEffects& effects) {
    // The object exists before its type is looked at, so a type that matches no branch leaves an
    // empty object at the position. An attackTrigger without a level ends up the same way.
    engine::GameObject& go = engine::GameObject::create(p.type, &levelGo.transform());
    go.transform().setPosition(p.position);
    if (p.type == "barrel") {
        // The position names the spot on the floor, so the barrel is raised by half its height of
        // 0.9: with the floor at 0 it spans 0 to 0.9. The loose, dummy and scenery props are
        // raised in the same way.
        go.transform().setPosition(p.position + engine::Vec3(0, 0.45f, 0));
        paint(go, engine::Mesh::cylinder(0.3f, 0.9f), {0.85f, 0.2f, 0.1f, 1});
        auto& trigger = go.addComponent<engine::CylinderCollider>();
        trigger.setRadius(0.35f);
        trigger.setHeight(0.9f);
        trigger.setDirection(1);
        trigger.setIsTrigger(true);
        addShadow(go, 0.45f);
        auto& b = go.addComponent<Barrel>();
        b.radius = p.radius;
        b.explosion = p.explosion;
        // Layer 11 holds the fighters' bones and 12 the standing bodies. Layer 15, the body of a
        // knocked-down enemy, is not in the mask, though that enemy's bones on 11 still are.
        b.mask = engine::LayerMask::layer(11) | engine::LayerMask::layer(12);
        b.parts = effects.explosion;
    } else if (p.type == "deathZone") {
        // Zones are not raised: the position is the centre of the box, so a zone 2 m high reaches
        // 1 m above and 1 m below it. This holds for water and for both kinds of tutorial and
        // attack trigger too.
        paint(go, engine::Mesh::box(p.size), {0.9f, 0.1f, 0.2f, 0.55f}, 0);
        box(go, p.size, true);
        go.addComponent<DieTrigger>();
    } else if (p.type == "water") {
        paint(go, engine::Mesh::box(p.size), {0.2f, 0.55f, 0.95f, 0.6f}, 0);
        box(go, p.size, true);
        go.addComponent<WaterPlayer>();
    } else if (p.type == "punchTutor") {
        box(go, p.size, true);
        go.addComponent<PunchTutorTrigger>();
    } else if (p.type == "attackTrigger" && level) {
        // Only a plate 0.02 thick is drawn, at mid-height of the trigger, while the trigger itself
        // keeps the full height of the definition.
        paint(go, engine::Mesh::box({p.size.x, 0.02f, p.size.z}), {1, 0.9f, 0.3f, 0.5f}, 0);
        box(go, p.size, true);
        auto& t = go.addComponent<TriggerAttack>();
        // The handler holds a Ref and tests it on each call, so it does nothing once the level is
        // gone. It reads the enemy list when it fires and skips fighters that are already
        // initialized, so crossing the wire again does not start them twice.
        engine::Ref<Level> ref(*level);
        t.triggered.subscribe([ref] {
            Level* l = ref.get();
            if (!l) return;
            // The tripwire wakes the whole level.
            for (const auto& e : l->enemies)
                if (e)
                    if (auto* red = e->gameObject().getComponent<Redirector>(); red && red->enemyController)
                        if (!red->enemyController->initialized()) red->enemyController->Init();
        });
    } else if (p.type == "loose") {
        go.transform().setPosition(p.position + engine::Vec3(0, p.size.y * 0.5f, 0));
        paint(go, engine::Mesh::roundedBox(p.size, 0.05f), {0.7f, 0.5f, 0.3f, 1});
        box(go, p.size, false);
        go.addComponent<engine::Rigidbody>().setMass(8);
        go.addComponent<Nice>();
        // The longer horizontal side sets the spot: a crate of 1 by 0.5 gets a radius of 0.6.
        addShadow(go, 0.6f * std::max(p.size.x, p.size.z));
    } else if (p.type == "dummy") {
        go.setLayer(9);
        go.transform().setPosition(p.position + engine::Vec3(0, 0.8f, 0));
        paint(go, engine::Mesh::capsule(0.25f, 1.6f), {0.95f, 0.8f, 0.45f, 1});
        auto& c = go.addComponent<engine::CapsuleCollider>();
        c.setRadius(0.25f);
        c.setHeight(1.6f);
        // The body it falls with once the standing capsule is switched off by the collapse.
        engine::GameObject& frame = engine::GameObject::create("Frame", &go.transform());
        // The frame sits on a child, so it can stay on when the capsule on the dummy itself is
        // switched off. Both belong to the one Rigidbody on the parent.
        frame.setLayer(9);
        frame.addComponent<engine::BoxCollider>().setSize({0.4f, 1.5f, 0.4f}); // lies still, unlike a capsule
        go.addComponent<engine::Rigidbody>().setMass(30);
        go.addComponent<TrainingDummy>();
    } else if (p.type == "scenery") {
        // A hedge or rock near the camera's side: it fades while the player stands behind it, so
        // the fighter never disappears, and comes back when the player leaves.
        go.transform().setPosition(p.position + engine::Vec3(0, p.size.y * 0.5f, 0));
        const engine::Color color{0.35f, 0.55f, 0.3f, 1};
        engine::MeshRenderer& look = paint(go, engine::Mesh::roundedBox(p.size, 0.2f), color);
        engine::GameObject& zone = engine::GameObject::create("FadeZone", &go.transform());
        // The zone runs from the middle of the prop towards +z. With a depth of 1 its centre is at
        // 1.5 and its depth is 3, so it covers 0 to 3, which is 2.5 m past the prop's face at 0.5.
        zone.transform().setLocalPosition({0, 0, p.size.z * 0.5f + 1.f});
        box(zone, {p.size.x + 1.f, p.size.y + 2.f, p.size.z + 2.f}, true);
        auto& fade = zone.addComponent<TransparentTrigger>();
        fade.targetmesh = &look;
        // Must be the colour the prop was painted with, hence the shared constant.
        fade.meshcolor = color;
    }
}

} // namespace

ArenaLook& buildPlatforms(LevelManager& manager, const Tuning& tuning) {
    ArenaLook& look = engine::GameObject::create("ArenaLook").addComponent<ArenaLook>();
    // Sized before the calls below, which fill the entries by reference. Entry 0 is the middle
    // platform and entry 1 the large one.
    look.platforms.resize(2);
    engine::GameObject& mid = platform("MidPlatform", tuning.arena.midCentre, tuning.arena.midSize,
                                       {0.55f, 0.8f, 0.45f, 1}, look.platforms[0]);
    engine::GameObject& large = platform("LargePlatform", tuning.arena.largeCentre, tuning.arena.largeSize,
                                         {0.5f, 0.75f, 0.5f, 1}, look.platforms[1]);
    manager.midPlatform = &mid;
    manager.largePlatform = &large;
    // Finds the box that walkingSurface put on the slab itself; the rim and rock children have
    // none.
    manager.midBody = mid.getComponent<engine::Collider>();
    manager.largeBody = large.getComponent<engine::Collider>();
    large.setActive(false);
    return look;
}

void addFloorAndProps(engine::GameObject& go, Level* level, const LevelDef& def,
                      const FightEffects& effects) {
    for (const FloorDef& f : def.floor) {
        engine::GameObject& floor = engine::GameObject::create("Floor", &go.transform());
        // Floor pieces use a different layer from the platforms. Code that looks for ground has to
        // include both, as floorMask does.
        floor.setLayer(kCustomFloorLayer);
        floor.transform().setPosition(f.position);
        paint(floor, engine::Mesh::roundedBox(f.size, 0.1f), {0.75f, 0.6f, 0.4f, 1});
        walkingSurface(floor, f.size);
    }
    // The other props are built for versus arenas as well; an attackTrigger there becomes an
    // object without mesh or trigger.
    for (const PropDef& p : def.props)
        if (level || p.type != "punchTutor") addProp(go, level, p, effects);
}

ArenaLook& buildVersusArena(const LevelDef& def, const Tuning& tuning, const FightEffects& effects) {
    ArenaLook& look = engine::GameObject::create("ArenaLook").addComponent<ArenaLook>();
    // Only one platform is built here, so it is entry 0 whether it is the middle or the large one.
    look.platforms.resize(1);
    look.fixedTheme = def.theme;
    if (def.isLarge)
        platform("LargePlatform", tuning.arena.largeCentre, tuning.arena.largeSize, {0.5f, 0.75f, 0.5f, 1},
                 look.platforms[0]);
    else
        platform("MidPlatform", tuning.arena.midCentre, tuning.arena.midSize, {0.55f, 0.8f, 0.45f, 1},
                 look.platforms[0]);
    engine::GameObject& pieces = engine::GameObject::create("Arena " + def.name);
    addFloorAndProps(pieces, nullptr, def, effects);
    return look;
}

void populateLevel(Level& level, const LevelDef& def, const FightEffects& effects) {
    engine::GameObject& go = level.gameObject();
    // Fighters, floor and props are all created inside this batch. Anything added between the two
    // calls must not return early, or the batch stays open.
    engine::World::current().beginAwakeBatch();
    for (std::size_t t = 0; t < def.teams.size(); ++t) {
        EnemiesCommand team;
        for (std::size_t m = 0; m < def.teams[t].members.size(); ++m) {
            std::string name = "Fighter" + std::to_string(t + 1) + "_" + std::to_string(m + 1);
            Redirector& r = createLevelCharacter(def.teams[t].members[m], name, go.transform(), effects);
            // The team id counts from 0 while names count from 1: the second member of the first
            // team is Fighter1_2 with idCommand 0.
            r.idCommand = static_cast<int>(t);
            team.controllers.emplace_back(&r);
            // One flat list across all teams. It stores the fighter's root transform, the object
            // that carries the Redirector, and the tripwire handler relies on that to find it.
            level.enemies.emplace_back(&r.transform());
        }
        // Pushed even for a team without members, so that the index in enemiesControls stays equal
        // to idCommand.
        level.enemiesControls.push_back(std::move(team));
    }
    addFloorAndProps(go, &level, def, effects);
    engine::World::current().endAwakeBatch();
}

void buildLevels(LevelManager& manager, const std::vector<LevelDef>& defs, const FightEffects& effects) {
    for (const LevelDef& def : defs) {
        engine::GameObject& go = engine::GameObject::create("Level " + def.name);
        Level& level = go.addComponent<Level>();
        level.type = def.type;
        level.playerCommandId = def.playerCommandId;
        level.moneyPerKill = def.moneyPerKill;
        level.isLarge = def.isLarge;
        level.isCustomCollision = def.isCustomCollision;
        level.isBossLevel = def.isBossLevel;
        level.awakeInit = def.awakeInit;
        level.theme = def.theme;
        // The definition and the effects are captured by copy, because the callback runs later,
        // when the caller's list may no longer exist. Capturing by reference would leave it
        // dangling.
        level.populate = [def, effects](Level& l) { populateLevel(l, def, effects); };
        go.setActive(false);
        manager.levels.emplace_back(&level);
    }
}

} // namespace scenes
