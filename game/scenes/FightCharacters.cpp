#include "game/scenes/FightCharacters.h"

#include "game/combat/EnemyController.h"
#include "game/combat/FaceCOntroller.h"
#include "game/combat/FeedBackForce.h"
#include "game/combat/FighterController.h"
#include "game/combat/FighterTemplate.h"
#include "game/combat/Hand.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/combat/npc.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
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

void wireFaces(FaceCOntroller& face, const FighterParts& parts) {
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

Redirector& createPlayer(engine::Vec3 position, engine::Transform* joystickHandle,
                         const FightEffects& effects, const Tuning::Fighter& tuning) {
    FighterOptions options;
    options.name = "Player";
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
        hit.maxHealth = tuning.playerMaxHealth;
        hit.deadTime = tuning.playerDeadTime;
        wireHitController(hit, parts, effects);
        wireFaces(parts.body->addComponent<FaceCOntroller>(), parts);
        f.redirector = &red;
        f.joystickHandle = joystickHandle;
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
        made = &red;
    };
    createFighter(position, engine::math::identity(), options);
    return *made;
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
        wireFaces(parts.body->addComponent<FaceCOntroller>(), parts);
        addHand(parts.leftHand, false);
        addHand(parts.rightHand, false);
        addHand(parts.leftFoot, true);
        addHand(parts.rightFoot, true);
        red.enemyController = &e;
        red.hitController = &hit;
        made = &red;
    };
    buildFighter(root, options);
    return *made;
}

} // namespace scenes
