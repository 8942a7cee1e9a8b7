/*
 * Builds a small two-fighter arena from generated meshes and hands the fighters what they share.
 * The camera, arena, hit effects and controls come first, because the fighters are then given the
 * joystick, the spark system and the punch sound. The lamp follows, since it looks up a post by
 * name and watches the player's hip. kArenaRadius ties together the floor, its collider, the
 * posts, the shadows and the edge the fighters know.
 */
#include "game/scenes/Playground.h"

#include "framework/ui/SmallComponents.h"
#include "game/combat/LookConstraint.h"
#include "game/scenes/PlaygroundFighter.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/app/CommandLine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StickFigureRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenButton.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr float kArenaRadius = 3.4f;

// Frames per second, counted over half a second of real time.
class FpsDisplay : public Component {
  public:
    Ref<Text> label;
    void update() override {
        // Unscaled time keeps the figure true when the game's time scale changes.
        elapsed_ += Time::unscaledDeltaTime();
        ++frames_;
        // The window closes on the first frame at or past half a second, and the count is divided
        // by the time really elapsed: 31 frames in 0.52 s give 59.6, shown as 60.
        if (elapsed_ < 0.5f) return;
        if (Text* t = label.get())
            t->text = std::to_string(static_cast<int>(std::lround(float(frames_) / elapsed_))) + " FPS";
        elapsed_ = 0;
        frames_ = 0;
    }

  private:
    float elapsed_ = 0;
    int frames_ = 0;
};

// Makes a visible mesh only; callers that need contact add a collider to the returned renderer's
// object. The position is local to the parent when one is given.
MeshRenderer& solid(const char* name, std::shared_ptr<Mesh> mesh, Vec3 position, Color color,
                    float outline = 3.f, Transform* parent = nullptr) {
    GameObject& go = GameObject::create(name, parent);
    go.transform().setLocalPosition(position);
    auto& r = go.addComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.setSharedMaterial(Material::toon(color, outline, 0));
    return r;
}

void buildCamera() {
    GameObject& go = GameObject::create("Main Camera");
    go.setTag("MainCamera");
    go.transform().setPosition({0.f, 7.4f, -9.6f});
    go.transform().lookAt({0.f, 0.1f, 0.3f});
    auto& cam = go.addComponent<Camera>();
    cam.fieldOfView = 52.f;
    cam.backgroundColor = Color{0.55f, 0.8f, 0.96f, 1.f};
}

// The floating platform: a round stone slab with a rim, and a few rocks under it.
void buildArena() {
    GameObject& arena = GameObject::create("Arena");
    Transform* a = &arena.transform();
    // The slab is 0.7 high and centred at -0.35, which puts its top at y = 0, the height the
    // fighters are placed at.
    MeshRenderer& platform = solid("Platform", Mesh::cylinder(kArenaRadius, 0.7f, 48), {0, -0.35f, 0},
                                   Color::rgba8(236, 226, 204), 3.f, a);
    // Same radius and height as the mesh, so the edge to fall from is the visible one. The wider
    // rim starts 0.4 below the floor and has no collider.
    auto& floor = platform.gameObject().addComponent<CylinderCollider>();
    floor.setRadius(kArenaRadius);
    floor.setHeight(0.7f);
    solid("Rim", Mesh::cylinder(kArenaRadius + 0.12f, 0.3f, 48), {0, -0.55f, 0}, Color::rgba8(170, 112, 84),
          3.f, a);
    solid("Underside", Mesh::cylinder(kArenaRadius - 0.6f, 0.9f, 48), {0, -1.1f, 0},
          Color::rgba8(128, 98, 86), 0.f, a);
    // The painted ring lies just above the floor; shadows lie above both.
    solid("Ring", Mesh::cylinder(1.6f, 0.01f, 48), {0, 0.005f, 0}, Color::rgba8(246, 196, 92), 0.f, a);
    // Covers the inside of the ring disc: its top is at 0.015 against the ring's 0.01, so only the
    // band from radius 1.45 to 1.6 stays visible.
    solid("Centre", Mesh::cylinder(1.45f, 0.01f, 48), {0, 0.01f, 0}, Color::rgba8(236, 226, 204), 0.f, a);
    for (int i = 0; i < 4; ++i) {
        // The posts stand at 45, 135, 225 and 315 degrees, 0.35 inside the edge. For the first,
        // 0.707 times 3.05 gives x and z of about 2.16; y is half the post's height, so it rests
        // on the floor.
        float angle = float(i) * 90.f + 45.f;
        Vec3 p{std::sin(glm::radians(angle)) * (kArenaRadius - 0.35f), 0.25f,
               std::cos(glm::radians(angle)) * (kArenaRadius - 0.35f)};
        MeshRenderer& post = solid("Post", Mesh::roundedBox({0.36f, 0.5f, 0.36f}, 0.08f, 2), p,
                                   Color::rgba8(94, 160, 214), 3.f, a);
        post.gameObject().addComponent<BoxCollider>().setSize({0.36f, 0.5f, 0.36f});
        // Each post stands turned its own way, a new way every time the arena is built.
        auto& turn = post.gameObject().addComponent<Vornkit::RotateOnStart>();
        turn.bRandomBetween = true;
        turn.Angles = {0.f, 90.f, 0.f};
    }
    // Distant islands give the sky some depth.
    solid("Island", Mesh::sphere(2.4f, 16, 10), {-9.f, -5.f, 14.f}, Color::rgba8(150, 196, 150), 0.f);
    solid("Island", Mesh::sphere(1.6f, 16, 10), {8.f, -3.5f, 16.f}, Color::rgba8(150, 196, 150), 0.f);
}

GameObject& buildHitEffects() {
    // One object holds the sparks and the punch sound for both fighters. Neither plays on awake,
    // so the scene opens without a stray burst or punch.
    GameObject& go = GameObject::create("HitSparks");
    auto& sparks = go.addComponent<ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.startSpeed = 3.2f;
    sparks.startLifetime = 0.4f;
    sparks.startSize = 0.22f;
    sparks.endSize = 0.02f;
    sparks.startColor = Color{1.f, 0.95f, 0.5f, 1.f};
    sparks.endColor = Color{1.f, 0.4f, 0.1f, 0.f};
    sparks.gravityModifier = 0.5f;
    auto& sound = go.addComponent<AudioSource>();
    sound.setClip(AudioClip::named("sfx_punch"));
    sound.setPlayOnAwake(false);
    return go;
}

Text& addLabel(Transform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
               TextAnchor align) {
    GameObject& go = GameObject::create(name, &parent);
    auto& rect = go.addComponent<RectTransform>();
    // Anchor and pivot are the same point, so the position is the gap between that point of the
    // parent and of the label: {0, 1} with {40, -40} puts the label 40 in from the left and 40
    // down from the top.
    rect.setAnchors(anchor, anchor);
    rect.setPivot(anchor);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    auto& text = go.addComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = align;
    text.style = FontStyle::Bold;
    text.outline = true;
    return text;
}

Joystick& buildControls() {
    GameObject& canvasGo = GameObject::create("Canvas");
    canvasGo.addComponent<Canvas>();
    Transform& root = canvasGo.transform();
    Joystick& stick = Joystick::create(root, {260.f, 300.f});
    ScreenButton::create(root, "Fire1", "PUNCH", {-220.f, 300.f});
    ScreenButton::create(root, "Fire3", "RUN", {-500.f, 170.f}, 200.f);
    Text& fps = addLabel(root, "FPS", {0, 1}, {40, -40}, {360, 90}, 56, TextAnchor::UpperLeft);
    fps.text = "-- FPS";
    canvasGo.addComponent<FpsDisplay>().label = &fps;
    Text& hint = addLabel(root, "Hint", {0.5f, 1}, {0, -150}, {1000, 80}, 40, TextAnchor::UpperCenter);
    hint.text = "WASD walk  ·  J punch  ·  Shift run";
    hint.color = Color{1, 1, 1, 0.85f};
    return stick;
}

// A lamp on the first post that keeps turned towards `watched` (the player's hip).
void buildLamp(Transform& watched) {
    GameObject* post = GameObject::find("Post");
    GameObject& lamp = GameObject::create("Lamp");
    // The post's centre at 0.25 plus 0.45 puts the lamp at y = 0.7, 0.2 above the post's top. With
    // no post found it hangs at 0.45 over the arena's middle.
    lamp.transform().setPosition((post ? post->transform().position() : Vec3(0)) + Vec3(0, 0.45f, 0));
    // The quarter turn about x lays the upright cylinder along the lamp's z axis, so the shade
    // points along that axis as the lamp turns.
    solid("Shade", Mesh::cylinder(0.14f, 0.22f, 16), {0, 0, 0.08f}, Color::rgba8(250, 214, 90), 2.f,
          &lamp.transform())
        .transform()
        .setLocalRotation(math::euler(90.f, 0.f, 0.f));
    lamp.addComponent<LookConstraint>().lookAt = &watched;
}

void addShadow(PlaygroundFighter& f) {
    auto& shadow = f.parts().root->addComponent<BlobShadow>();
    shadow.follow = f.parts().hip;
    shadow.groundRadius = kArenaRadius;
    shadow.groundHeight = 0.02f; // on top of the painted ring
    shadow.radius = 0.5f;
}

} // namespace

namespace scenes {

void buildPlayground() {
    // A failed load is logged and the scene is still built.
    if (!AnimationLibrary::instance().ensureLoaded()) log::error(AnimationLibrary::instance().lastError());
    buildCamera();
    buildArena();
    GameObject& effects = buildHitEffects();
    Joystick& stick = buildControls();

    // Headings of 40 and 220 degrees are half a turn apart, so the two start roughly face to face
    // across the middle.
    PlaygroundFighter& player =
        PlaygroundFighter::create("Player", {-0.8f, 0.f, -0.7f}, 40.f, Color::rgba8(255, 255, 255));
    PlaygroundFighter& rival =
        PlaygroundFighter::create("Rival", {0.8f, 0.f, 0.8f}, 220.f, Color::rgba8(236, 84, 72));
    player.isPlayer = true;
    player.autopilot = AppOptions::current().autoplay;
    player.joystick = &stick;
    // Each fighter refers to the other, so the links wait until both exist.
    player.opponent = &rival;
    rival.opponent = &player;
    for (PlaygroundFighter* f : {&player, &rival}) {
        f->hitSparks = effects.getComponent<ParticleSystem>();
        f->hitSound = effects.getComponent<AudioSource>();
        f->arenaRadius = kArenaRadius;
        addShadow(*f);
        f->parts().figure->outlineWidth = 0.03f;
    }
    buildLamp(*player.parts().hip);
    player.parts().figure->stencil = 5; // the game's normal player value
    // Differs from the player's 5, so the stencil can tell the two figures apart.
    rival.parts().figure->stencil = 7;
}

void registerPlaygroundScene() {
    World::current().registerScene(kPlaygroundScene, kPlaygroundBuildIndex, buildPlayground);
}

} // namespace scenes
