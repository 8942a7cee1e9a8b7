/*
 * Steps particle systems and trails through fixed frame times and inspects the draw lists
 * collected for a camera, so effects and materials are checked without reading back a picture.
 * Particle and trail counts follow from the summed frame times, which makes the number and length
 * of the frames part of each expectation. The remaining tests cover per-renderer material copies,
 * culling and the placeholder for a texture that cannot be loaded.
 */
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class EffectsTest : public tftest::EngineTest {};

TEST_F(EffectsTest, ParticleBurstsRateAndLifetime) {
    auto& go = GameObject::create("Sparks");
    auto* ps = &go.addComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->duration = 1.f;
    ps->startLifetime = 0.5f;
    ps->rateOverTime = 0.f;
    // Each burst is a start time in seconds and a particle count. With the continuous rate at 0,
    // they are the sole source of particles here.
    ps->bursts = {{0.f, 12}, {0.5f, 3}};
    EXPECT_FALSE(ps->isPlaying());
    ps->play();
    frames(1, 0.1f);
    EXPECT_EQ(ps->particleCount(), 12) << "the burst at 0 fires on the first frame";
    frames(5, 0.1f); // t = 0.6: the second burst has fired, the first particles have died
    EXPECT_EQ(ps->particleCount(), 3);
    frames(5, 0.1f); // past the duration
    EXPECT_FALSE(ps->isPlaying());
    frames(5, 0.1f);
    EXPECT_FALSE(ps->isAlive());

    // The same system is played again after it has died out. A lifetime of 10 seconds outlasts the
    // measured second, so the count equals what was emitted: 20 * 10 * 0.1 = 20.
    ps->bursts.clear();
    ps->rateOverTime = 20.f;
    ps->startLifetime = 10.f;
    ps->play();
    frames(10, 0.1f); // one second at 20 per second
    EXPECT_EQ(ps->particleCount(), 20);
    ps->stop();
    frames(2, 0.1f);
    EXPECT_EQ(ps->particleCount(), 20) << "stopping lets the particles in flight live on";
    // Passing true also removes the live particles at once, without another frame.
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(EffectsTest, ParticlesFallWithGravityAndShrinkOverLife) {
    auto& go = GameObject::create("Drop");
    auto* ps = &go.addComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // Without a start speed, gravity alone moves the particle, so its drop can be computed.
    ps->startSpeed = 0.f;
    ps->startLifetime = 2.f;
    ps->startSize = 1.f;
    ps->endSize = 0.f;
    ps->emit(1);
    // 30 steps of 1/30 make one second, half of the 2 second lifetime, so the size is half way
    // from 1 to 0.
    frames(30, 1.f / 30.f);
    // Headless the particle still exists: its drawing shows where it is and how big.
    auto& camGo = GameObject::create("Camera");
    camGo.transform().setPosition({0, 0, -10});
    auto* cam = &camGo.addComponent<Camera>();
    DrawList list;
    Renderer::collect(*cam, list);
    // One particle is a quad of two triangles, six vertices. The two shared corners are counted
    // twice but lie opposite each other, so the plain average is still the centre.
    ASSERT_EQ(list.effects.size(), 6u);
    Vec3 centre{0.f};
    for (int i = 0; i < 6; ++i)
        centre += list.effects[static_cast<std::size_t>(i)].position / 6.f;
    EXPECT_NEAR(centre.y, -0.5f * 9.81f * 1.f, 0.2f); // fell for one second
    float width = glm::distance(list.effects[0].position, list.effects[1].position);
    EXPECT_NEAR(width, 0.5f, 0.02f) << "half way through its life, half its size";
}

TEST_F(EffectsTest, TrailGrowsWhileEmittingAndFadesAfter) {
    auto& go = GameObject::create("Fist");
    auto* trail = &go.addComponent<TrailRenderer>();
    // Ten frames of 0.02 take 0.2 seconds, less than 0.25, so no point has expired at the first
    // check. Five more reach 0.3 and the oldest points drop out; the last 0.4 seconds outlast the
    // rest.
    trail->time = 0.25f;
    for (int i = 0; i < 10; ++i) {
        go.transform().setPosition({0.1f * float(i), 0, 0});
        frames(1, 0.02f);
    }
    EXPECT_EQ(trail->positionCount(), 10);
    trail->emitting = false;
    for (int i = 10; i < 15; ++i) {
        go.transform().setPosition({0.1f * float(i), 0, 0});
        frames(1, 0.02f);
    }
    EXPECT_LT(trail->positionCount(), 10) << "no new points, old ones expire";
    frames(20, 0.02f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(EffectsTest, OwnMaterialIsACopyAndOutlineValuesReachTheDraw) {
    auto shared = Material::toon(Color{1, 0, 0, 1}, 3.f, 5);
    auto& a = GameObject::create("A");
    auto& b = GameObject::create("B");
    auto* ra = &a.addComponent<MeshRenderer>();
    auto* rb = &b.addComponent<MeshRenderer>();
    ra->mesh = rb->mesh = Mesh::box();
    ra->setSharedMaterial(shared);
    rb->setSharedMaterial(shared);
    // material() gives this renderer its own copy, so these writes must not reach the other
    // renderer, which still draws with stencil 5.
    ra->material().setInt("_Stencil", 6);
    ra->material().setFloat("_OutWidth", 6.f);
    EXPECT_EQ(shared->getInt("_Stencil"), 5) << "the shared material is untouched";
    EXPECT_EQ(rb->sharedMaterial(), shared);

    auto& camGo = GameObject::create("Camera");
    auto* cam = &camGo.addComponent<Camera>();
    DrawList list;
    Renderer::collect(*cam, list);
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].stencil, 6);
    // The draw carries the outline width scaled by 0.01: 6 becomes 0.06.
    EXPECT_FLOAT_EQ(list.meshes[0].outline, 0.06f);
    EXPECT_EQ(list.meshes[1].stencil, 5);

    b.setActive(false);
    cam->cullingMask = ~(1u << 3);
    a.setLayer(3);
    // The list still holds two meshes from the first collect, so it is empty only if collecting
    // replaces the old contents.
    Renderer::collect(*cam, list);
    EXPECT_TRUE(list.meshes.empty()) << "inactive objects and culled layers draw nothing";
}

TEST_F(EffectsTest, MissingTextureWarnsOnceAndIsMagenta) {
    auto t = Texture::load("/nonexistent/skin.png");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isPlaceholder());
    // The placeholder is a single opaque RGBA texel.
    EXPECT_EQ(t->pixels(), (std::vector<std::uint8_t>{255, 0, 255, 255}));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
}

} // namespace
