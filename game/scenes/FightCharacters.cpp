#include "game/scenes/FightCharacters.h"

#include "framework/ui/Locale.h"
#include "game/combat/EnemyController.h"
#include "game/combat/FaceController.h"
#include "game/combat/FeedBackForce.h"
#include "game/combat/FighterController.h"
#include "game/combat/FighterTemplate.h"
#include "game/combat/Hand.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/ParticlesAutoDestroy.h"
#include "game/combat/Redirector.h"
#include "game/combat/TrainingDummy.h"
#include "game/flow/GameContent.h"
#include "game/menu/MenuTexts.h"
#include "game/menu/SkinLibrary.h"
#include "game/meta/MetaTexts.h"
#include "game/skills/SkillDefs.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/assets/UiLayout.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StickFigureRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"

namespace scenes {

namespace {

// Radius of the body of an enemy asleep in a sitting, kneeling or lying pose.
constexpr float kSleeperRadius = 0.42f;

// Team outline colours by outline number (1, 2, 3 ...).
const std::vector<engine::Color> kTeamOutlines{{0, 0, 0, 1},
                                               {0.9f, 0.15f, 0.15f, 1},
                                               {0.15f, 0.4f, 0.95f, 1},
                                               {0.95f, 0.8f, 0.1f, 1},
                                               {0.6f, 0.2f, 0.9f, 1}};

void wireHitController(HitControllerUnit& hit, const FighterParts& parts, const FightEffects& effects) {
    for (engine::GameObject* bone : parts.bones)
        hit.hitBodyParts.emplace_back(bone);
    for (engine::Collider* c : parts.boneColliders)
        hit.bodies.emplace_back(c);
    hit.head = parts.head;
    hit.hitParticle = effects.hit;
}

void wireFaces(FaceController& face, const FighterParts& parts) {
    face.figure = parts.figure;
    // The template's face slots hold expressions 0, 2 and 3; the list is indexed by expression.
    face.faces = {parts.faces[0], nullptr, parts.faces[1], parts.faces[2]};
}

Hand& addHand(engine::GameObject* bone, bool leg) {
    Hand& h = bone->addComponent<Hand>();
    h.leg = leg;
    return h;
}

// The power gloves of the punch skills: bigger than any skin's own gloves, gold, in a glowing
// halo, so that a player sees at once that the skill is on.
engine::GameObject& glove(engine::GameObject* hand) {
    engine::GameObject& g = engine::GameObject::create("PowerUpGlove", &hand->transform());
    g.transform().setLocalPosition({0, -0.09f, 0});
    auto& r = g.addComponent<engine::MeshRenderer>();
    r.mesh = engine::Mesh::sphere(0.16f, 20, 12);
    r.setSharedMaterial(engine::Material::toon({1.f, 0.78f, 0.12f, 1}, 4.f));
    engine::GameObject& halo = engine::GameObject::create("Halo", &g.transform());
    auto& h = halo.addComponent<engine::MeshRenderer>();
    h.mesh = engine::Mesh::sphere(0.24f, 20, 12);
    auto glow = engine::Material::create(engine::ShaderKind::Unlit);
    glow->setColor(engine::Color{1.f, 0.6f, 0.1f, 0.35f});
    h.setSharedMaterial(glow);
    g.setActive(false);
    return g;
}

} // namespace

namespace {

// A one-shot burst that removes itself when its particles are gone.
engine::Prefab burst(const char* name, engine::Color from, engine::Color to, int count, float speed,
                     float size) {
    return engine::Prefab(name, [=](engine::GameObject& go) {
        auto& ps = go.addComponent<engine::ParticleSystem>();
        ps.duration = 0.1f;
        ps.startColor = from;
        ps.endColor = to;
        ps.startSpeed = speed;
        ps.startSize = size;
        ps.startLifetime = 0.5f;
        ps.bursts = {{0.f, count}};
        go.addComponent<ParticlesAutoDestroy>();
    });
}

// A barrel blowing up: a ball of fire, a cloud of smoke and the barrel's staves flying off.
engine::Prefab barrelBlast() {
    return engine::Prefab("BarrelBlast", [](engine::GameObject& go) {
        auto& fire = go.addComponent<engine::ParticleSystem>();
        fire.duration = 0.2f;
        fire.startColor = {1, 0.85f, 0.3f, 1};
        fire.endColor = {1, 0.2f, 0.05f, 0};
        fire.startSpeed = 6.f;
        fire.startSize = 0.35f;
        fire.startLifetime = 0.6f;
        fire.bursts = {{0.f, 60}};
        engine::GameObject& smokeGo = engine::GameObject::create("Smoke", &go.transform());
        auto& smoke = smokeGo.addComponent<engine::ParticleSystem>();
        smoke.duration = 0.3f;
        smoke.startColor = {0.35f, 0.33f, 0.3f, 0.8f};
        smoke.endColor = {0.6f, 0.6f, 0.6f, 0};
        smoke.startSpeed = 2.f;
        smoke.startSize = 0.6f;
        smoke.startLifetime = 1.4f;
        smoke.gravityModifier = -0.1f;
        smoke.bursts = {{0.f, 30}};
        for (int i = 0; i < 6; ++i) {
            engine::GameObject& stave = engine::GameObject::create("Stave", &go.transform());
            float a = static_cast<float>(i) * 60.f * engine::math::kDeg2Rad;
            engine::Vec3 out(std::cos(a), 0, std::sin(a));
            stave.transform().setLocalPosition(out * 0.25f);
            auto& look = stave.addComponent<engine::MeshRenderer>();
            look.mesh = engine::Mesh::box({0.12f, 0.5f, 0.04f});
            look.setSharedMaterial(engine::Material::toon({0.6f, 0.2f, 0.1f, 1}));
            auto& body = stave.addComponent<engine::Rigidbody>();
            body.setMass(0.5f);
            body.setVelocity(out * 5.f + engine::Vec3(0, 6, 0));
            body.setAngularVelocity({6.f * out.z, 3.f, -6.f * out.x});
            engine::destroy(&stave, 2.5f);
        }
        go.addComponent<ParticlesAutoDestroy>();
    });
}

} // namespace

FightEffects fightEffects() {
    FightEffects effects;
    effects.hit = burst("HitSpark", {1, 1, 0.8f, 1}, {1, 0.5f, 0.1f, 0}, 14, 3.f, 0.08f);
    effects.money = burst("MoneyBurst", {1, 0.85f, 0.2f, 1}, {1, 0.7f, 0.1f, 0}, 24, 4.f, 0.14f);
    effects.explosion = barrelBlast();
    return effects;
}

// The physics layers with meaning in the fight: 11 the fighters' bones, 12 a standing character's
// body, 15 a knocked-down enemy's body. The bodies only walk (they meet the floor and each other);
// the bones do the fighting, so fists pass through the walking capsules onto the bones.
void setUpFightLayers() {
    engine::Physics::ignoreLayerCollision(11, 12, true);
    for (int other : {11, 12, 15})
        engine::Physics::ignoreLayerCollision(15, other, true);
    // 14: bones of a fighter in the "castyll" ragdoll state pass through platforms and bodies.
    for (int other : {0, 8, 12, 15})
        engine::Physics::ignoreLayerCollision(14, other, true);
}

// Every content file is checked before anything is built; a bad one has been logged.
bool fightContentLoaded() {
    return GameContent::ensureLoaded() && engine::AnimationLibrary::instance().ensureLoaded() &&
           SkinLibrary::ensureLoaded() && SkillDefs::ensureLoaded() && Vornkit::Locale::CheckTables() &&
           engine::UiLayout::checkAll([](const std::string& id) {
               return menu_text::find(id) != nullptr || meta_text::find(id) != nullptr;
           });
}

int floorMask() {
    return engine::LayerMask::layer(kFloorLayer) | engine::LayerMask::layer(kCustomFloorLayer);
}

// A looping particle cloud on `parent`, hidden until the punch charge shows it.
engine::GameObject& chargeCloud(engine::Transform& parent, const char* name, engine::Color from,
                                engine::Color to, float rate, float size) {
    engine::GameObject& go = engine::GameObject::create(name, &parent);
    auto& ps = go.addComponent<engine::ParticleSystem>();
    ps.loop = true;
    ps.rateOverTime = rate;
    // Puffed out slowly all round (a bone's forward may point into the floor) and rising, so
    // the cloud wraps the body whichever way it lies.
    ps.startSpeed = 0.9f;
    ps.startSize = size;
    ps.endSize = size * 0.4f;
    ps.startLifetime = 0.8f;
    ps.gravityModifier = -0.25f; // smoke and flames rise
    ps.coneAngle = 180;
    ps.startColor = from;
    ps.endColor = to;
    go.setActive(false);
    return go;
}

// A streak behind a fist, hidden until the punch charge shows it.
engine::GameObject& chargeTrail(engine::Transform& hand, const char* name, engine::Color color) {
    engine::GameObject& go = engine::GameObject::create(name, &hand);
    auto& t = go.addComponent<engine::TrailRenderer>();
    t.time = 0.5f;
    t.startWidth = 0.3f;
    t.endWidth = 0.12f;
    t.startColor = color;
    t.endColor = {color.r, color.g, color.b, 0.15f};
    go.setActive(false);
    return go;
}

// The visible punch charge on the player: smoke over the body, then trails behind both fists,
// then fire on the body and both fists.
void addChargeEffects(FighterParts& parts) {
    auto& feedback = parts.body->addComponent<FeedBackForce>();
    engine::Transform& chest = parts.hip ? *parts.hip : parts.body->transform();
    feedback.smoke =
        &chargeCloud(chest, "ChargeSmoke", {0.5f, 0.5f, 0.55f, 0.9f}, {0.35f, 0.35f, 0.4f, 0}, 40, 0.5f);
    feedback.fire = &chargeCloud(chest, "ChargeFire", {1, 0.8f, 0.2f, 0.9f}, {1, 0.2f, 0.05f, 0}, 40, 0.4f);
    const engine::Color streak{1, 0.7f, 0.2f, 0.9f};
    feedback.trailL = &chargeTrail(parts.leftHand->transform(), "ChargeTrailL", streak);
    feedback.trailR = &chargeTrail(parts.rightHand->transform(), "ChargeTrailR", streak);
    feedback.fireL = &chargeCloud(parts.leftHand->transform(), "ChargeFireL", {1, 0.8f, 0.2f, 0.9f},
                                  {1, 0.2f, 0.05f, 0}, 25, 0.22f);
    feedback.fireR = &chargeCloud(parts.rightHand->transform(), "ChargeFireR", {1, 0.8f, 0.2f, 0.9f},
                                  {1, 0.2f, 0.05f, 0}, 25, 0.22f);
}

namespace {

// A soft spot on the arena under the hip, the head, the hands and the feet, each fading as its
// bone rises: the spots show where a fighter stands (and how far away) from behind the player,
// and a fighter lying down gets a long shadow. The floors' tops are at height 0.
void addBoneShadows(const FighterParts& parts) {
    struct Spot {
        engine::Transform* bone;
        float radius, fadeHeight, opacity;
    };
    const Spot spots[] = {{parts.hip, 0.42f, 3.f, 0.4f},
                          {parts.head, 0.24f, 1.2f, 0.32f},
                          {&parts.leftHand->transform(), 0.12f, 0.7f, 0.32f},
                          {&parts.rightHand->transform(), 0.12f, 0.7f, 0.32f},
                          {&parts.leftFoot->transform(), 0.17f, 0.7f, 0.32f},
                          {&parts.rightFoot->transform(), 0.17f, 0.7f, 0.32f}};
    for (const Spot& spot : spots) {
        auto& shadow = parts.root->addComponent<engine::BlobShadow>();
        shadow.follow = spot.bone;
        shadow.radius = spot.radius;
        shadow.fadeHeight = spot.fadeHeight;
        shadow.opacity = spot.opacity;
    }
}

Redirector& buildPlayerFighter(const std::string& name, engine::Vec3 position, engine::Quat rotation,
                               engine::Transform* joystickHandle, int seat, const FightEffects& effects,
                               const Tuning::Fighter& tuning) {
    FighterOptions options;
    options.name = name;
    options.bodyColor = {1, 1, 1, 1};
    Redirector* made = nullptr;
    options.addComponents = [&](FighterParts& parts) {
        Redirector& red = parts.root->addComponent<Redirector>();
        red.mesh = parts.figure;
        red.outlineMaterials = kTeamOutlines;
        parts.body->setTag("Player");
        FighterController& f = parts.body->addComponent<FighterController>();
        HitControllerUnit& hit = parts.body->addComponent<HitControllerUnit>();
        hit.isPlayer = true;
        hit.reportsDeeds = seat < 0;
        hit.maxHealth = tuning.playerMaxHealth;
        hit.deadTime = tuning.playerDeadTime;
        wireHitController(hit, parts, effects);
        wireFaces(parts.body->addComponent<FaceController>(), parts);
        f.redirector = &red;
        f.joystickHandle = joystickHandle;
        f.seat = seat;
        if (seat >= 0) f.targetTag = "Player";
        f.floorMask = floorMask();
        f.lHand = &addHand(parts.leftHand, false);
        f.rHand = &addHand(parts.rightHand, false);
        f.lFoot = &addHand(parts.leftFoot, true);
        f.rFoot = &addHand(parts.rightFoot, true);
        f.leftPowerUp = &glove(parts.leftHand);
        f.rightPowerUp = &glove(parts.rightHand);
        addChargeEffects(parts);
        // Fists and feet fell a training dummy they strike during an attack.
        for (engine::GameObject* limb : {parts.leftHand, parts.rightHand, parts.leftFoot, parts.rightFoot})
            limb->addComponent<FightColliders>();
        red.fighterController = &f;
        red.hitController = &hit;
        addBoneShadows(parts);
        made = &red;
    };
    createFighter(position, rotation, options);
    return *made;
}

} // namespace

Redirector& createPlayer(engine::Vec3 position, engine::Transform* joystickHandle,
                         const FightEffects& effects, const Tuning::Fighter& tuning) {
    return buildPlayerFighter("Player", position, engine::math::identity(), joystickHandle, -1, effects,
                              tuning);
}

Redirector& createVersusFighter(int seat, engine::Vec3 position, float yawDegrees,
                                const FightEffects& effects, const Tuning::Fighter& tuning) {
    engine::Ref<FighterController> before = FighterController::Main;
    Redirector& red =
        buildPlayerFighter("Player " + std::to_string(seat + 1), position,
                           engine::math::euler(0, yawDegrees, 0), nullptr, seat, effects, tuning);
    FighterController::Main = before;
    return red;
}

Redirector& createLevelCharacter(const EnemyDef& def, const std::string& name, engine::Transform& parent,
                                 const FightEffects& effects) {
    engine::GameObject& root = engine::GameObject::create(name, &parent);
    root.transform().setPosition(def.position);
    root.transform().setRotation(engine::math::euler(0, def.facing, 0));
    FighterOptions options;
    options.name = name;
    options.scale = def.scale;
    options.bodyColor =
        def.scale > 1.2f ? engine::Color{0.35f, 0.35f, 0.4f, 1} : engine::Color{0.85f, 0.85f, 0.88f, 1};
    Redirector* made = nullptr;
    options.addComponents = [&](FighterParts& parts) {
        Redirector& red = parts.root->addComponent<Redirector>();
        red.mesh = parts.figure;
        red.outlineMaterials = kTeamOutlines;
        parts.body->setTag("Enemy");
        EnemyController& e = parts.body->addComponent<EnemyController>();
        e.stayId = def.stayId;
        if (def.stayId >= 0) {
            // A sleeper on the floor takes more room than a standing fighter: the wider body keeps
            // whoever walks up at punching distance, in front of its head rather than over it.
            engine::CapsuleCollider* capsule = parts.bodyCollider;
            float standing = capsule->radius();
            capsule->setRadius(kSleeperRadius);
            engine::Ref<engine::CapsuleCollider> ref(capsule);
            e.initEvent.subscribe([ref, standing] {
                if (engine::CapsuleCollider* c = ref.get()) c->setRadius(standing);
            });
        }
        HitControllerUnit& hit = parts.body->addComponent<HitControllerUnit>();
        hit.maxHealth = def.maxHealth;
        hit.canDie = def.canDie;
        hit.canRevive = def.canRevive;
        hit.deadTime = def.deadTime;
        wireHitController(hit, parts, effects);
        wireFaces(parts.body->addComponent<FaceController>(), parts);
        addHand(parts.leftHand, false);
        addHand(parts.rightHand, false);
        addHand(parts.leftFoot, true);
        addHand(parts.rightFoot, true);
        red.enemyController = &e;
        red.hitController = &hit;
        addBoneShadows(parts);
        made = &red;
    };
    buildFighter(root, options);
    return *made;
}

} // namespace scenes
