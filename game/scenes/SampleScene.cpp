/*
 * Assembles the fight scene in one pass: it checks the content and the start-level flag, then
 * creates the managers, arena, interface, player, skills, audio, camera and hit effects and links
 * them by pointer. The order follows the links: the interface gives the player its joystick
 * handle, the player gives the camera its body to follow, and the camera's follower goes to the
 * hit effects. Tuning values are read throughout, so the content check has to come first. The
 * objects are made inside one awake batch, opened after the early exits and closed at the very
 * end.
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
#include "game/combat/SlowmoController.h"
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
#include "game/meta/MetaProgression.h"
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
#include "platform/core/Engine.h"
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

// --level N: the run's first game scene starts at level N (1 is the first of the sequence), as if
// the player had got that far. False when N is not a level number (logged).
struct StartLevel {
    bool applied = false; // the run's first game scene has taken it
};
bool applyStartLevel() {
    // Held by the engine rather than the scene, so a later rebuild of the scene finds it set and
    // keeps the progress made since.
    bool& applied = engine::Engine::current().get<StartLevel>().applied;
    const engine::AppOptions& options = engine::AppOptions::current();
    auto it = options.values.find("--level");
    // No flag, or a flag already used, counts as success.
    if (applied || it == options.values.end()) return true;
    // Set before the number is checked, so a value is tried once whether it is good or bad.
    applied = true;
    int count = static_cast<int>(GameContent::levels().size());
    int n = 0;
    auto [end, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), n);
    // The whole text must be a number in range. With 10 levels "3" passes, while "3x" leaves a
    // tail, an empty text has no digits, and "0" and "11" are out of range.
    if (ec != std::errc() || end != it->second.data() + it->second.size() || n < 1 || n > count) {
        engine::log::error("--level needs a level number from 1 to " + std::to_string(count) + ", got '" +
                           it->second + "'");
        return false;
    }
    // The preference counts from 0, so --level 3 stores 2, in place of the saved level.
    engine::Prefs::setInt("LevelId", n - 1);
    return true;
}

} // namespace

// The game scene: platforms, levels, the player, the camera, slow motion, the fight screens and
// the menu's economy, assembled from content/levels and content/tuning.json.
void buildSampleScene() {
    // The campaign's meta game (tasks, boxes, trophy road) reads its configuration like the rest.
    if (!fightContentLoaded() || !meta::MetaProgression::contentLoaded()) {
        engine::World::current().requestQuit(1); // the content error has been logged
        return;
    }
    // Needs the content loaded, since the highest valid level is the length of the level list.
    if (!applyStartLevel()) {
        engine::World::current().requestQuit(1);
        return;
    }
    const Tuning& tuning = GameContent::tuning();
    AdsManager::setBreakSeconds(tuning.ads.rewardedSeconds, tuning.ads.interstitialSeconds);
    setUpFightLayers();
    HitControllerUnit::pushScale = tuning.fighter.pushScale;
    engine::World& world = engine::World::current();
    // The early returns lie above this line; a return between here and endAwakeBatch would leave
    // the batch open.
    world.beginAwakeBatch();

    const FightEffects effects = fightEffects();

    MenuUI& menu = engine::GameObject::create("MenuUI").addComponent<MenuUI>();
    engine::GameObject& skillsGo = engine::GameObject::create("SkillController");
    SkillController& skills = skillsGo.addComponent<SkillController>();
    auto& skillSound = skillsGo.addComponent<engine::AudioSource>(); // the whoosh of a skill starting
    skillSound.setClip(engine::AudioClip::named("sfx_swing"));
    skills.audio = &skillSound;
    ClaimUI& claim = engine::GameObject::create("ClaimUI").addComponent<ClaimUI>();
    engine::GameObject& slowGo = engine::GameObject::create("slowmoController");
    auto& slow = slowGo.addComponent<SlowmoController>();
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
    // Waits to be played through the manager's pointer instead of going off as the scene opens.
    salut.playOnAwake = false;
    salut.duration = 1.f;
    salut.startSpeed = 6.f;
    salut.startSize = 0.18f;
    salut.startLifetime = 1.2f;
    salut.gravityModifier = 0.4f;
    salut.startColor = {1, 0.3f, 0.6f, 1};
    salut.endColor = {0.3f, 0.6f, 1, 0};
    // Three volleys of 60 within the one-second duration. The last starts at 0.7 s and its sparks
    // live 1.2 s, so the show is over after about 1.9 s.
    salut.bursts = {{0.f, 60}, {0.35f, 60}, {0.7f, 60}};
    manager.salut = &salut;

    // The look is kept by reference because its camera is filled in further down, once the camera
    // exists.
    ArenaLook& look = buildPlatforms(manager, tuning);
    buildLevels(manager, GameContent::levels(), effects);
    FightScreens screens = buildFightUI(manager, claim, menu, tuning.roulette.sectors);
    // buildFightUI wires the reward screen, so the wheel's speed is set after it.
    claim.roulette->speed = tuning.roulette.speed;

    Redirector& player = createPlayer({0, 0, 1}, screens.joystickHandle, effects, tuning.fighter);
    addSkinChanger(fighterParts(player.gameObject()), SkinRole::Player);
    addHeadStars(player, menu);
    // The ally is described here but built when the prefab is spawned, which can be after this
    // function has returned, so effects is captured by value.
    setUpSkills(skills, player, engine::Prefab("Ally", [effects](engine::GameObject& go) {
                    Redirector& ally = createLevelCharacter(EnemyDef{}, "Ally", go.transform(), effects);
                    ally.transform().setLocalPosition({0, 0, 0});
                    // The ally wears the player's skin, outlined apart from the player (stencil 8).
                    NewSkinChanger& skin = addSkinChanger(fighterParts(ally.gameObject()), SkinRole::Other);
                    // The skin is read at spawn time, so the ally matches the current skin of that
                    // moment.
                    skin.SwitchSkin(NewSkinChanger::CurrentSkin);
                    skin.ChangeStencil(8);
                }));
    // The skill button and the rage gauge hide with the other fight controls under a screen.
    engine::GameObject* fightCanvas = engine::GameObject::find("FightCanvas");
    // The canvas and the two controls are looked up by name, so they must exist by now; a control
    // that is not found is skipped and the cover does not hide it.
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
    // The player starts at z = 1, so the camera opens at the near offset from that spot instead of
    // travelling there from the origin.
    camGo.transform().setPosition({0, tuning.camera.nearofset.y, 1 + tuning.camera.nearofset.z});
    camGo.getComponent<engine::Camera>()->fieldOfView = static_cast<float>(tuning.camera.cameraFirstField);

    buildSaveProblemBanner();
    engine::GameObject& effectsGo = engine::GameObject::create("HitEffects");
    auto& hitEffects = effectsGo.addComponent<HitEffects>();
    hitEffects.tuning = tuning.hitEffects;
    hitEffects.camera = &follow;
    // Gives each clip a source of its own under the effects object, so a heavy hit and a knock-off
    // can sound at the same time.
    auto sound = [&](const char* clip) {
        engine::GameObject& go = engine::GameObject::create(clip, &effectsGo.transform());
        auto& source = go.addComponent<engine::AudioSource>();
        source.setClip(engine::AudioClip::named(clip));
        source.setPlayOnAwake(false);
        return &source;
    };
    hitEffects.heavySound = sound("sfx_hit_heavy");
    hitEffects.knockOffSound = sound("sfx_knock_off");
    // Without a coin in the interface flyCoins is left unset.
    if (engine::Transform* coin = screens.moneyCoin)
        hitEffects.flyCoins = [layer = engine::Ref<engine::Transform>(coin->parent()),
                               target = engine::Ref<engine::Transform>(coin)](engine::Vec3 where, int coins) {
            // The callback outlives this function, so it holds refs and tests both at each call;
            // if either object is gone, no coins fly.
            if (layer && target) flyCoinsToMoney(*layer, *target, where, coins);
        };

    if (engine::AppOptions::current().autoplay) {
        // The bot gets its own copy of the screen pointers, which is why it is made after the
        // interface.
        auto& bot = engine::GameObject::create("Autoplay").addComponent<AutoplayBot>();
        bot.screens = screens;
    }
    // Closed last, when the links between the objects are in place.
    world.endAwakeBatch();
}

} // namespace scenes
