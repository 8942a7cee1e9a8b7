/*
 * Builds the fight scene when the world loads it. The content files and the start-level option are
 * checked first; if either fails, the world is asked to quit with code 1 and no object is made.
 * The scene is then created inside one awake batch, in an order set by what each piece needs:
 * effects and the level manager, platforms and levels, the fight screens, the player, the skills,
 * the camera, and late in the order the hit effects that use both camera and screens. Tuning
 * values from GameContent are copied into the components on the way.
 */
#include "adapters/AdsManager.h"
#include "framework/core/TheObjectPool.h"
#include "framework/ui/FrameworkUISetup.h"
#include "framework/ui/Locale.h"
#include "framework/ui/UIAssets.h"
#include "game/combat/CameraFollow.h"
#include "game/combat/FighterController.h"
#include "game/combat/FighterTemplate.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/HitEffects.h"
#include "game/combat/ParticlesAutoDestroy.h"
#include "game/combat/Redirector.h"
#include "game/combat/slowmoController.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/GameContent.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RouletteUI.h"
#include "game/menu/GameMusic.h"
#include "game/menu/HeadStars.h"
#include "game/menu/MenuUI.h"
#include "game/menu/NewSkinChanger.h"
#include "game/menu/SkinDressing.h"
#include "game/menu/SkinLibrary.h"
#include "game/scenes/Autoplay.h"
#include "game/scenes/FightArena.h"
#include "game/scenes/FightCharacters.h"
#include "game/scenes/FightUI.h"
#include "game/scenes/FrameworkAudio.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SaveProblemBanner.h"
#include "game/scenes/SkillSetup.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillDefs.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/app/CommandLine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include "platform/ui/Text.h"
#include <charconv>

#include <cmath>

namespace scenes {

namespace {

// A one-shot burst that removes itself when its particles are gone.
engine::Prefab burst(const char* name, engine::Color from, engine::Color to, int count, float speed,
                     float size) {
    // The values are captured by copy, because the prefab runs this builder later, after burst has
    // returned.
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
    // The fire sits on the blast object itself, the smoke and the staves on children, so the whole
    // blast is placed as one.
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
        // Negative gravity makes the smoke rise while it fades.
        smoke.gravityModifier = -0.1f;
        smoke.bursts = {{0.f, 30}};
        for (int i = 0; i < 6; ++i) {
            engine::GameObject& stave = engine::GameObject::create("Stave", &go.transform());
            // Six staves at 60-degree steps: i = 1 points to (0.5, 0, 0.87) and starts 0.25 out
            // along that line.
            float a = static_cast<float>(i) * 60.f * engine::math::kDeg2Rad;
            engine::Vec3 out(std::cos(a), 0, std::sin(a));
            stave.transform().setLocalPosition(out * 0.25f);
            auto& look = stave.addComponent<engine::MeshRenderer>();
            look.mesh = engine::Mesh::box({0.12f, 0.5f, 0.04f});
            look.setSharedMaterial(engine::Material::toon({0.6f, 0.2f, 0.1f, 1}));
            auto& body = stave.addComponent<engine::Rigidbody>();
            body.setMass(0.5f);
            body.setVelocity(out * 5.f + engine::Vec3(0, 6, 0));
            // The level part of the spin is at right angles to the flight, so each stave tips over
            // outwards: for i = 0, flying along +x, the spin is (0, 3, -6).
            body.setAngularVelocity({6.f * out.z, 3.f, -6.f * out.x});
            engine::destroy(&stave, 2.5f);
        }
        go.addComponent<ParticlesAutoDestroy>();
    });
}

// The physics layers with meaning in the fight: 11 the fighters' bones, 12 a standing character's
// body, 15 a knocked-down enemy's body. The bodies only walk (they meet the floor and each other);
// the bones do the fighting, so fists pass through the walking capsules onto the bones.
void setUpLayers() {
    engine::Physics::ignoreLayerCollision(11, 12, true);
    // 15 is in its own list, so two knocked-down bodies pass through each other as well.
    for (int other : {11, 12, 15})
        engine::Physics::ignoreLayerCollision(15, other, true);
    // 14: bones of a fighter in the "castyll" ragdoll state pass through platforms and bodies.
    for (int other : {0, 8, 12, 15})
        engine::Physics::ignoreLayerCollision(14, other, true);
}

// Every content file is checked before anything is built; a bad one has been logged.
bool contentLoaded() {
    // The checks stop at the first failure, so with bad files in two of these groups only the
    // first group is reported.
    return GameContent::ensureLoaded() && engine::AnimationLibrary::instance().ensureLoaded() &&
           SkinLibrary::ensureLoaded() && SkillDefs::ensureLoaded() && Vornkit::Locale::CheckTables();
}

// --level N: the run's first game scene starts at level N (1 is the first of the sequence), as if
// the player had got that far. False when N is not a level number (logged).
bool applyStartLevel() {
    // Static, so the option counts once per run: when the scene is built again later, the player's
    // own progress is left as it is.
    static bool applied = false;
    const engine::AppOptions& options = engine::AppOptions::current();
    auto it = options.values.find("--level");
    if (applied || it == options.values.end()) return true;
    applied = true;
    int count = static_cast<int>(GameContent::levels().size());
    int n = 0;
    auto [end, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), n);
    // The whole text must be one number in range: with 20 levels, "3x", "0", "21" and an empty
    // value are refused, and so is a number too big for an int.
    if (ec != std::errc() || end != it->second.data() + it->second.size() || n < 1 || n > count) {
        engine::log::error("--level needs a level number from 1 to " + std::to_string(count) + ", got '" +
                           it->second + "'");
        return false;
    }
    // Stored counting from zero: --level 1 writes 0. This replaces the level number saved before.
    engine::Prefs::setInt("LevelId", n - 1);
    return true;
}

} // namespace

// The game scene: platforms, levels, the player, the camera, slow motion, the fight screens and
// the menu's economy, assembled from content/levels and content/tuning.json.
void buildSampleScene() {
    if (!contentLoaded()) {
        engine::World::current().requestQuit(1); // the content error has been logged
        return;
    }
    // After the content check, because the highest level allowed is the number of loaded levels.
    if (!applyStartLevel()) {
        engine::World::current().requestQuit(1);
        return;
    }
    const Tuning& tuning = GameContent::tuning();
    AdsManager::setBreakSeconds(tuning.ads.rewardedSeconds, tuning.ads.interstitialSeconds);
    setUpLayers();
    HitControllerUnit::pushScale = tuning.fighter.pushScale;
    engine::World& world = engine::World::current();
    // Opened only after the last early return, so a batch that is opened is also closed at the end
    // of the function.
    world.beginAwakeBatch();

    // Complete before the first character is built, since the ally prefab further down keeps its
    // own copy and would miss anything set later.
    FightEffects effects;
    effects.hit = burst("HitSpark", {1, 1, 0.8f, 1}, {1, 0.5f, 0.1f, 0}, 14, 3.f, 0.08f);
    effects.money = burst("MoneyBurst", {1, 0.85f, 0.2f, 1}, {1, 0.7f, 0.1f, 0}, 24, 4.f, 0.14f);
    effects.explosion = barrelBlast();

    MenuUI& menu = engine::GameObject::create("MenuUI").addComponent<MenuUI>();
    engine::GameObject& skillsGo = engine::GameObject::create("SkillController");
    SkillController& skills = skillsGo.addComponent<SkillController>();
    auto& skillSound = skillsGo.addComponent<engine::AudioSource>(); // the whoosh of a skill starting
    skillSound.setClip(engine::AudioClip::named("sfx_swing"));
    skills.audio = &skillSound;
    ClaimUI& claim = engine::GameObject::create("ClaimUI").addComponent<ClaimUI>();
    engine::GameObject& slowGo = engine::GameObject::create("slowmoController");
    auto& slow = slowGo.addComponent<slowmoController>();
    slow.slowmoEnabled = tuning.slowmo.enabled;
    slow.slowTimeScale = tuning.slowmo.slowTimeScale;
    slow.slowTimeTimer = tuning.slowmo.slowTimeTimer;
    slow.slowTimeReturnTime = tuning.slowmo.slowTimeReturnTime;

    engine::GameObject& managerGo = engine::GameObject::create("LevelManager");
    LevelManager& manager = managerGo.addComponent<LevelManager>();
    manager.floorMask = floorMask();
    manager.moneyPart = effects.money;
    engine::GameObject& fireworks = engine::GameObject::create("Salut");
    fireworks.transform().setPosition({0, 3, 5});
    auto& salut = fireworks.addComponent<engine::ParticleSystem>();
    salut.playOnAwake = false;
    salut.duration = 1.f;
    salut.startSpeed = 6.f;
    salut.startSize = 0.18f;
    salut.startLifetime = 1.2f;
    salut.gravityModifier = 0.4f;
    salut.startColor = {1, 0.3f, 0.6f, 1};
    salut.endColor = {0.3f, 0.6f, 1, 0};
    // Three volleys of 60, 0.35 s apart and within the one-second duration, so one play gives 180
    // sparks.
    salut.bursts = {{0.f, 60}, {0.35f, 60}, {0.7f, 60}};
    manager.salut = &salut;

    // The camera of this look is set further down, once it has been created.
    ArenaLook& look = buildPlatforms(manager, tuning);
    buildLevels(manager, GameContent::levels(), effects);
    // Comes before the player, who needs the joystick handle, and before the wheel's speed is set,
    // since this call wires the wheel into the reward screen.
    FightScreens screens = buildFightUI(manager, claim, menu, tuning.roulette.sectors);
    claim.roulette->speed = tuning.roulette.speed;

    Redirector& player = createPlayer({0, 0, 1}, screens.joystickHandle, effects, tuning.fighter);
    addSkinChanger(fighterParts(player.gameObject()), SkinRole::Player);
    addHeadStars(player, menu);
    // The builder runs when an ally is made, so it copies the effects, which are local here, and
    // reads the current skin at that moment.
    setUpSkills(skills, player, engine::Prefab("Ally", [effects](engine::GameObject& go) {
                    Redirector& ally = createLevelCharacter(EnemyDef{}, "Ally", go.transform(), effects);
                    // Back to the prefab's own spot, so the ally appears where the prefab is
                    // placed.
                    ally.transform().setLocalPosition({0, 0, 0});
                    // The ally wears the player's skin, outlined apart from the player (stencil 8).
                    NewSkinChanger& look = addSkinChanger(fighterParts(ally.gameObject()), SkinRole::Other);
                    look.SwitchSkin(NewSkinChanger::CurrentSkin);
                    look.ChangeStencil(8);
                }));
    // The skill button and the rage gauge hide with the other fight controls under a screen.
    engine::GameObject* fightCanvas = engine::GameObject::find("FightCanvas");
    // Found by name, so these objects must exist by now under these names; a renamed one is
    // skipped without a message and would no longer hide.
    if (auto* cover = fightCanvas ? fightCanvas->getComponent<FightControlsCover>() : nullptr)
        for (const char* name : {"SkillUI", "Rage"})
            if (engine::GameObject* go = engine::GameObject::find(name))
                cover->controls.emplace_back(&go->addComponent<engine::CanvasGroup>());
    createGameSound();
    ensureFrameworkAudio();
    addSceneAudio();
    Vornkit::buildFrameworkUI();
    Vornkit::TheObjectPool::I()->Pools.push_back(Vornkit::resVFXPool());

    engine::GameObject& camGo = engine::GameObject::create("Main Camera");
    camGo.setTag("MainCamera");
    look.camera = &camGo.addComponent<engine::Camera>();
    auto& follow = camGo.addComponent<CameraFollow>();
    follow.target = player.bodyTransform();
    follow.offset = tuning.camera.offset;
    follow.nearofset = tuning.camera.nearofset;
    follow.nearCamera = tuning.camera.nearCamera;
    follow.nearCameraAngle = tuning.camera.nearCameraAngle;
    follow.farCameraAngle = tuning.camera.farCameraAngle;
    follow.cameraFirstField = tuning.camera.cameraFirstField;
    follow.cameraSecondField = tuning.camera.cameraSecondField;
    // The 1 is the z at which the player is created, so the camera starts at the near offset from
    // the player; change both together.
    camGo.transform().setPosition({0, tuning.camera.nearofset.y, 1 + tuning.camera.nearofset.z});
    // Same value as the follower's first field of view, so the picture does not begin at another
    // zoom.
    camGo.getComponent<engine::Camera>()->fieldOfView = static_cast<float>(tuning.camera.cameraFirstField);

    buildSaveProblemBanner();
    engine::GameObject& effectsGo = engine::GameObject::create("HitEffects");
    auto& hitEffects = effectsGo.addComponent<HitEffects>();
    hitEffects.tuning = tuning.hitEffects;
    hitEffects.camera = &follow;
    // One source per clip, so the two sounds can overlap and neither has to swap the other's clip.
    auto sound = [&](const char* clip) {
        engine::GameObject& go = engine::GameObject::create(clip, &effectsGo.transform());
        auto& source = go.addComponent<engine::AudioSource>();
        source.setClip(engine::AudioClip::named(clip));
        source.setPlayOnAwake(false);
        return &source;
    };
    hitEffects.heavySound = sound("sfx_hit_heavy");
    hitEffects.knockOffSound = sound("sfx_knock_off");
    // The callback is called after this function has ended, so it keeps its own references to the
    // coin and its parent and tests both on each call; once either is gone nothing is flown.
    // Without a coin, flyCoins stays unset.
    if (engine::Transform* coin = screens.moneyCoin)
        hitEffects.flyCoins = [layer = engine::Ref<engine::Transform>(coin->parent()),
                               target = engine::Ref<engine::Transform>(coin)](engine::Vec3 where, int coins) {
            if (layer && target) flyCoinsToMoney(*layer, *target, where, coins);
        };

    // The bot works the same screens as a player, so it gets the button references returned by
    // buildFightUI.
    if (engine::AppOptions::current().autoplay) {
        auto& bot = engine::GameObject::create("Autoplay").addComponent<AutoplayBot>();
        bot.screens = screens;
    }
    // Comes last, when the references between the objects above are set.
    world.endAwakeBatch();
}

} // namespace scenes
