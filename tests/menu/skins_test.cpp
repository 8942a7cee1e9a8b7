/*
 * Checks how figures put on skins, first with live figures and then with the skins file. The
 * figure tests build fighters through one fixture that hands them three small in-memory skins,
 * switch skins by call, by menu event or by stored id, and read back meshes, faces, outline values
 * and the "SkinId" preference. That preference and the static CurrentSkin outlive a world reset,
 * so a test sets the id before it creates the fighter that should read it. The file tests load the
 * shipped list, then feed the loader broken JSON and compare its log message word for word.
 */
#include "game/combat/FighterTemplate.h"
#include "game/menu/NewSkinChanger.h"
#include "game/menu/RandomSkin.h"
#include "game/menu/SkinCamera.h"
#include "game/menu/SkinChanger.h"
#include "game/menu/SkinDressing.h"
#include "game/menu/SkinEvents.h"
#include "game/menu/SkinLibrary.h"
#include "game/menu/SkinMeshes.h"
#include "game/skills/SkillLook.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Canvas.h"

#include "tests/support/EngineTest.h"

#include <cctype>
#include <fstream>
#include <set>

using namespace engine;

namespace {

// The defaults are the values the outline tests return to: stencil 5, and an _OutWidth of 3, which
// a figure reports as an outlineWidth of 0.03. Each call makes a new material, so fixture skins
// share none.
std::shared_ptr<Material> colour(Color c, float outWidth = 3, int stencil = 5) {
    auto m = Material::create();
    m->setColor(c);
    m->setFloat("_OutWidth", outWidth);
    m->setInt("_Stencil", stencil);
    return m;
}

// Three small skins: 0 plain with three faces, 1 with a hat and three faces, 2 with one face.
std::vector<SkinPtr> fixtureSkins() {
    // The three skins differ in limb scale, body colour, accessories and number of faces, so a
    // test can tell from one of these which skin is worn. Changing any of them shifts expected
    // numbers further down.
    std::vector<SkinPtr> skins;
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_shared<Skin>();
        s->name = "s" + std::to_string(i);
        s->body = std::make_shared<SkinBody>();
        s->body->head = skinmesh::shape("sphere", Vec3(0.34f));
        // Gives scales of 1, 1.5 and 2. Skin 0 leaves the template radius as it is, which lets a
        // test read the base radius from a figure wearing it.
        s->body->limbScale = 1.f + 0.5f * static_cast<float>(i);
        // The first material is the one a figure takes its body colour from; its red runs 0.2,
        // 0.4, 0.6 over the three skins.
        s->materials = {colour({0.2f * static_cast<float>(i + 1), 0.5f, 0.5f, 1}), colour({1, 0, 0, 1})};
        if (i == 1)
            s->body->accessories.push_back(
                {"Head", skinmesh::shape("cone", Vec3(0.3f)), {0, 0.3f, 0}, {0, 0, 0}, 1});
        // Skin 2 has fewer faces than a figure has face slots, which is what the test on leftover
        // faces needs.
        int faces = i == 2 ? 1 : 3;
        for (int f = 0; f < faces; ++f)
            s->faces.push_back(skinmesh::face("round", "sphere", Vec3(0.34f), 0.15f));
        skins.push_back(s);
    }
    return skins;
}

// Keeps the fixture skins for the length of one test, so expectations can compare pointers: a
// figure wears skin i when its mesh is the very object held in skins[i].
class SkinTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        skins = fixtureSkins();
    }
    void TearDown() override {
        // CurrentSkin is static and shares ownership of a skin, so without this reset the next
        // test would begin with a skin from this one.
        NewSkinChanger::CurrentSkin.reset();
        EngineTest::TearDown();
    }
    // Creates the figure and dresses it in one go. A Player or Preview puts on the stored skin
    // before this returns, while an Other stays undressed until SwitchSkin is called. The returned
    // reference is good only until the world is reset.
    NewSkinChanger& fighter(SkinRole role, Vec3 at = {0, 0, 0}) {
        FighterParts parts = createFighter(at);
        return addSkinChanger(parts, role, skins);
    }
    static StickFigureRenderer& figure(NewSkinChanger& c) { return *c.bodyRender->figure; }
    // Returns a bare pointer for identity checks only. The slot is not range-checked; figures here
    // have slots 0 to 2.
    static const Mesh* face(NewSkinChanger& c, std::size_t slot) {
        return c.facesRenderers[slot]->mesh.get();
    }
    std::vector<SkinPtr> skins;
};

TEST_F(SkinTest, FreshProfileWearsSkinZeroOnPlayerAndPreview) {
    NewSkinChanger& player = fighter(SkinRole::Player);
    // The preview is built after the player on purpose: Instance must still be the player's
    // changer, not the latest one made.
    NewSkinChanger& preview = fighter(SkinRole::Preview, {5, 0, 0});
    EXPECT_EQ(NewSkinChanger::Instance.get(), &player);
    EXPECT_EQ(NewSkinChanger::SkinCount(), 3);
    for (NewSkinChanger* c : {&player, &preview}) {
        EXPECT_EQ(c->bodyRender->mesh(), skins[0]->body);
        EXPECT_EQ(face(*c, 0), skins[0]->faces[0].get());
        EXPECT_EQ(figure(*c).bodyColor, skins[0]->materials[0]->color());
    }
    EXPECT_EQ(NewSkinChanger::CurrentSkin, skins[0]);
    // The fallback of -1 tells a stored zero from a missing entry, so this passes only if dressing
    // wrote the id.
    EXPECT_EQ(Prefs::getInt("SkinId", -1), 0);
}

TEST_F(SkinTest, MenuSwitchDressesPlayerAndPreviewAndStoresTheId) {
    NewSkinChanger& player = fighter(SkinRole::Player);
    NewSkinChanger& preview = fighter(SkinRole::Preview, {5, 0, 0});
    NewSkinChanger& ally = fighter(SkinRole::Other, {-5, 0, 0});
    // One invoke must reach both subscribed figures. The ally is in the world too, to show that
    // the event passes it by.
    SkinEvents::OnSwitchSkin.invoke(1);
    for (NewSkinChanger* c : {&player, &preview}) {
        EXPECT_EQ(c->bodyRender->mesh(), skins[1]->body);
        ASSERT_EQ(c->bodyRender->accessoryRenderers().size(), 1u);
        EXPECT_EQ(c->bodyRender->accessoryRenderers()[0]->mesh, skins[1]->body->accessories[0].mesh);
    }
    EXPECT_EQ(ally.bodyRender->mesh(), nullptr) << "allies wait for their team setup";
    EXPECT_EQ(Prefs::getInt("SkinId", -1), 1);
    EXPECT_EQ(NewSkinChanger::CurrentSkin, skins[1]);

    // A stored id is worn by the next scene's figures.
    world().reset();
    // The reset destroyed the earlier figures, so their references must not be used from here on.
    // The new player gets no switch call and has to find skin 1 by itself.
    NewSkinChanger& again = fighter(SkinRole::Player);
    EXPECT_EQ(again.bodyRender->mesh(), skins[1]->body);
}

TEST_F(SkinTest, SwitchingReplacesAccessoriesAndScalesLimbsFromTheTemplate) {
    NewSkinChanger& player = fighter(SkinRole::Player);
    // Read while skin 0 is worn, whose scale is 1, so this is the template's own radius. Skin 2
    // must then give twice this value; scaling on top of skin 1 would give 1.5 * 2 = 3 times.
    const float base = figure(player).limbs[0].radius;
    player.SwitchSkin(1);
    EXPECT_FLOAT_EQ(figure(player).limbs[0].radius, base * 1.5f);
    // A Ref turns false once its object is destroyed, so it can still be asked about the hat after
    // the switch, where a plain pointer would dangle.
    Ref<GameObject> hat = &player.bodyRender->accessoryRenderers()[0]->gameObject();
    EXPECT_EQ(hat->transform().parent(), player.bodyRender->figure->head.get());
    player.SwitchSkin(2);
    EXPECT_FLOAT_EQ(figure(player).limbs[0].radius, base * 2.f) << "scaled from the template, not compounded";
    EXPECT_TRUE(player.bodyRender->accessoryRenderers().empty());
    // The renderer list is empty right after the switch, but the hat object itself is only checked
    // after a frame has run.
    frames(1);
    EXPECT_FALSE(hat) << "the previous skin's accessories are gone";
}

TEST_F(SkinTest, FewerFacesLeaveTheExtraSlotsWithThePreviousFaces) {
    NewSkinChanger& player = fighter(SkinRole::Player);
    // Skin 1 goes on first so that the leftovers can be told from the faces of skin 0, which the
    // fresh figure already wears.
    player.SwitchSkin(1);
    player.SwitchSkin(2);
    EXPECT_EQ(face(player, 0), skins[2]->faces[0].get());
    EXPECT_EQ(face(player, 1), skins[1]->faces[1].get());
    EXPECT_EQ(face(player, 2), skins[1]->faces[2].get());
}

TEST_F(SkinTest, StoredIdOutsideTheSkinsWearsSkinZeroWithAWarning) {
    // Covers the first id past the end, a negative id and one far outside. The log is not cleared
    // between rounds, but the warning quotes the id, so an earlier round's message cannot satisfy
    // a later one.
    for (int stored : {3, -1, 999}) {
        Prefs::setInt("SkinId", stored);
        NewSkinChanger& player = fighter(SkinRole::Player);
        EXPECT_EQ(player.bodyRender->mesh(), skins[0]->body);
        EXPECT_TRUE(
            log.contains("SkinId " + std::to_string(stored) + " is not one of the 3 skins; wearing skin 0"))
            << stored;
        EXPECT_EQ(Prefs::getInt("SkinId", -1), 0);
        world().reset();
    }
}

TEST_F(SkinTest, AllyWearsTheGivenSkinWithItsOwnStencilWithoutStoringAnything) {
    NewSkinChanger& player = fighter(SkinRole::Player);
    player.SwitchSkin(1);
    NewSkinChanger& ally = fighter(SkinRole::Other, {3, 0, 0});
    // Passes the skin itself, not an id. This is the form allies use, and it must leave both the
    // stored id and CurrentSkin alone.
    ally.SwitchSkin(NewSkinChanger::CurrentSkin);
    ally.ChangeStencil(8);
    EXPECT_EQ(ally.bodyRender->mesh(), skins[1]->body);
    EXPECT_EQ(figure(ally).stencil, 8);
    EXPECT_EQ(ally.bodyRender->accessoryRenderers()[0]->sharedMaterial()->getInt("_Stencil"), 8)
        << "accessories share the figure's outline";
    EXPECT_EQ(ally.bodyRender->headRenderer()->sharedMaterial()->getInt("_Stencil"), 8);
    // Figures wearing the same skin must not write to its shared material. If ChangeStencil did,
    // the player in skin 1 would change outline along with the ally.
    EXPECT_EQ(skins[1]->materials[0]->getInt("_Stencil"), 5) << "the skin asset itself is untouched";
    EXPECT_EQ(figure(player).stencil, 5);
    // Sets the id explicitly, then dresses the ally in a different skin, so a stray write of 0
    // would show in the next check.
    Prefs::setInt("SkinId", 1);
    ally.SwitchSkin(skins[0]);
    EXPECT_EQ(Prefs::getInt("SkinId", -1), 1);
    EXPECT_EQ(NewSkinChanger::CurrentSkin, skins[1]);
}

TEST_F(SkinTest, SkillOutlineChangesReachTheFigureAndEndWithTheNextSkin) {
    NewSkinChanger& player = fighter(SkinRole::Player);
    player.ChangeStencil(6);
    player.ChangeWidthOut(6);
    EXPECT_EQ(figure(player).stencil, 6);
    // The figure's width is a hundredth of the material's _OutWidth: 6 becomes 0.06 here, and 3
    // becomes 0.03 below.
    EXPECT_FLOAT_EQ(figure(player).outlineWidth, 0.06f);
    EXPECT_FLOAT_EQ(player.bodyRender->headRenderer()->sharedMaterial()->getFloat("_OutWidth"), 6.f);
    frames(2); // the figure keeps them from frame to frame
    EXPECT_EQ(figure(player).stencil, 6);
    player.ChangeStencil(5);
    player.ChangeWidthOut(3);
    EXPECT_FLOAT_EQ(figure(player).outlineWidth, 0.03f);
    // Widens the outline again before the switch; otherwise it would already be 0.03 and the last
    // check would prove nothing.
    player.ChangeWidthOut(6);
    player.SwitchSkin(1);
    EXPECT_FLOAT_EQ(figure(player).outlineWidth, 0.03f) << "a new skin brings its own material";
}

TEST_F(SkinTest, DestroyedChangersLeaveTheMenuEvent) {
    // The event is static, so the counts are taken relative to what was subscribed before. Three
    // changers add two subscribers, since Other does not listen.
    const std::size_t before = SkinEvents::OnSwitchSkin.subscriberCount();
    fighter(SkinRole::Player);
    fighter(SkinRole::Preview, {5, 0, 0});
    fighter(SkinRole::Other, {-5, 0, 0});
    EXPECT_EQ(SkinEvents::OnSwitchSkin.subscriberCount(), before + 2);
    world().reset();
    EXPECT_EQ(SkinEvents::OnSwitchSkin.subscriberCount(), before);
    EXPECT_FALSE(NewSkinChanger::Instance);
    EXPECT_EQ(NewSkinChanger::SkinCount(), 16) << "without a player the shipped skins count";
    // Nobody from this test is listening any more, so the stored id stays at the 0 the player
    // wrote when it was created, not 2.
    SkinEvents::OnSwitchSkin.invoke(2);
    EXPECT_EQ(Prefs::getInt("SkinId", -1), 0);
}

TEST_F(SkinTest, OldChangerSwapsMeshesAndRandomLooksNeverTouchThePlayersSkin) {
    // Builds a figure with the older changer and a RandomSkin on the same body object. An idSkin
    // of 1 asks for that look, while -1 leaves the choice random.
    auto build = [&](bool isPlayer, int idSkin) {
        FighterParts parts = createFighter({0, 0, 0});
        // The components' fields are filled in after they are added, so their start-up has to wait
        // for endAwakeBatch. Run earlier, it would find no bodies, faces or renderer.
        world().beginAwakeBatch();
        auto& body = parts.body->addComponent<SkinBodyRenderer>();
        auto& changer = parts.body->addComponent<Scripts::other::SkinChanger>();
        changer.isPlayer = isPlayer;
        changer.bodyRender = &body;
        // Eight slots share three skins in turn: slots 0, 3 and 6 hold skin 0, slots 1, 4 and 7
        // skin 1, slots 2 and 5 skin 2. Hence at most three different looks can turn up.
        for (int i = 0; i < 8; ++i) {
            changer.bodies.push_back(skins[static_cast<std::size_t>(i % 3)]->body);
            changer.faces.push_back({skins[static_cast<std::size_t>(i % 3)]->faces});
        }
        for (GameObject* slot : parts.faces)
            changer.facesRenderers.emplace_back(&slot->addComponent<MeshRenderer>());
        auto& random = parts.body->addComponent<RandomSkin>();
        random.idSkin = idSkin;
        world().endAwakeBatch();
        return std::pair<Scripts::other::SkinChanger*, RandomSkin*>{&changer, &random};
    };
    Prefs::setInt("SkinId", 2);
    auto [player, fixed] = build(true, 1);
    EXPECT_EQ(Scripts::other::SkinChanger::Main.get(), player);
    EXPECT_EQ(player->bodyRender->mesh(), skins[2]->body);
    fixed->Init();
    EXPECT_EQ(player->bodyRender->mesh(), skins[1]->body);
    EXPECT_EQ(Prefs::getInt("SkinId", -1), 1);

    // Looks are told apart by body pointer. Each of the twenty rounds adds one look after building
    // and one after the object is switched off and on, forty samples in all, to make missing a
    // skin very unlikely.
    std::set<const SkinBody*> looks;
    for (int i = 0; i < 20; ++i) {
        auto [built, random] = build(false, -1);
        looks.insert(built->bodyRender->mesh().get());
        random->gameObject().setActive(false);
        random->gameObject().setActive(true);
        looks.insert(built->bodyRender->mesh().get());
    }
    EXPECT_EQ(looks.size(), 3u) << "random looks cover every skin";
    EXPECT_EQ(Prefs::getInt("SkinId", -1), 1);
}

TEST_F(SkinTest, PreviewCameraDrawsIntoATextureOfTheScreenSizeOnlyWhileItShows) {
    GameObject& canvasGo = GameObject::create("Canvas");
    canvasGo.addComponent<Canvas>();
    GameObject& screenGo = GameObject::create("Preview", &canvasGo.transform());
    auto& rect = screenGo.addComponent<RectTransform>();
    // The fractions are deliberate: the texture takes whole pixels by dropping them, so 300.7 by
    // 420.2 gives 300 by 420.
    rect.setSizeDelta({300.7f, 420.2f});
    auto& image = screenGo.addComponent<Image>();
    GameObject& mainGo = GameObject::create("Main Camera");
    mainGo.setTag("MainCamera");
    auto& mainCamera = mainGo.addComponent<Camera>();
    SkinPreview preview = createSkinPreview(rect, image);
    ASSERT_TRUE(preview.camera->_camera);
    ASSERT_TRUE(preview.camera->_renderTexture);
    EXPECT_EQ(preview.camera->_renderTexture->width(), 300);
    EXPECT_EQ(preview.camera->_renderTexture->height(), 420);
    EXPECT_EQ(preview.camera->_camera->targetTexture, preview.camera->_renderTexture);
    EXPECT_EQ(Camera::main(), &mainCamera) << "the preview never becomes the main camera";
    auto* changer = preview.figure.body->getComponent<NewSkinChanger>();
    ASSERT_NE(changer, nullptr);
    EXPECT_TRUE(changer->Preview);

    frames(1);
    EXPECT_TRUE(preview.camera->_camera->enabled());
    // One bone's body stands for the whole figure in the sleep checks below.
    auto* bone = preview.figure.bones.front()->getComponent<Rigidbody>();
    EXPECT_FALSE(bone->isSleeping());
    screenGo.setActive(false);
    // The camera and the bones follow the screen object's active state during a frame, so one has
    // to run after each change before checking.
    frames(1);
    EXPECT_FALSE(preview.camera->_camera->enabled());
    EXPECT_TRUE(bone->isSleeping()) << "the hidden preview figure is not simulated";
    frames(10);
    EXPECT_TRUE(bone->isSleeping()) << "and nothing wakes it";
    screenGo.setActive(true);
    frames(1);
    EXPECT_TRUE(preview.camera->_camera->enabled());
    EXPECT_FALSE(bone->isSleeping());
}

// ---- the skins file ----

TEST(SkinLibraryTest, ShippedSkinsAreOnePerSkillInSkillOrderAndLookDifferent) {
    LogCapture log;
    ASSERT_TRUE(SkinLibrary::load(SkinLibrary::defaultFile()));
    const auto& skins = SkinLibrary::skins();
    // Skin i carries skill i: each skin is named after its skill, whose hint key is SID_SKILL_<NAME>.
    const auto& skills = skillLooks();
    // Sizes are asserted before the loop because skills[i] is read with the index of a skin.
    ASSERT_EQ(skins.size(), skills.size());
    ASSERT_EQ(skins.size(), 16u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const Skin& s = *skins[i];
        names.insert(s.name);
        std::string key = "SID_SKILL_";
        // Upper-cases the name letter by letter, so a skin called "ab" would need the key
        // SID_SKILL_AB. The cast to unsigned char is there because toupper is undefined for
        // negative values.
        for (char c : s.name)
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(key, skills[i].hintSid) << "skin " << i << " does not wear its skill's name";
        EXPECT_EQ(s.faces.size(), 3u) << s.name;
        for (const auto& f : s.faces)
            EXPECT_FALSE(f->indices.empty()) << s.name;
        ASSERT_TRUE(s.body && s.body->head) << s.name;
        // Compares with earlier skins only, so each pair is checked once. The distance is the sum
        // of the channel differences: 0.1 in red and 0.1 in green give 0.2, which is too close.
        for (std::size_t j = 0; j < i; ++j) {
            Color a = s.materials[0]->color(), b = skins[j]->materials[0]->color();
            float d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            EXPECT_GT(d, 0.25f) << s.name << " and " << skins[j]->name << " have nearly the same body colour";
        }
    }
    EXPECT_EQ(names.size(), skins.size());
}

TEST(SkinLibraryTest, BadFilesAreRefusedWithOneMessageNamingFileFieldAndReason) {
    tftest::TempFolder dir;
    // A valid skin with id 0 and name "A", spliced into cases whose fault lies elsewhere, such as
    // an extra top-level field or a second skin that reuses the name.
    const std::string good =
        R"({"id": 0, "name": "A", "body": {"head": {"shape": "sphere"}}, "materials": [{"color": "#ffffff"}], "faces": ["round"]})";
    struct Case {
        std::string text, message;
    };
    // Some texts have more than one fault, and the message shows which is found first. The skin
    // with id 1 also lacks a body, yet only the id is reported; "#fff" is reported ahead of the
    // bad head shape "cone", so materials are checked before the body.
    const std::vector<Case> cases = {
        {"{", "skins.json: (file): is not valid JSON"},
        {R"({"skins": []})", "skins.json: skins: must be a list of at least one skin"},
        {R"({"skins": [)" + good + R"(], "extra": 1})", "skins.json: extra: is not a known field"},
        {R"({"skins": [{"id": 1, "name": "A"}]})",
         "skins.json: skins[0].id: must be 0: skin ids follow the order of the list"},
        {R"({"skins": [{"id": 0, "name": "A", "body": {"head": {"shape": "cone"}}, "materials": [{"color": "#fff"}], "faces": ["round"]}]})",
         "skins.json: skins[0].materials[0].color: must be a colour like \"#ff8800\" or \"#ff8800cc\""},
        {R"({"skins": [{"id": 0, "name": "A", "body": {"head": {"shape": "cone"}}, "materials": [{"color": "#ffffff"}], "faces": ["round"]}]})",
         "skins.json: skins[0].body.head.shape: unknown shape \"cone\" (use sphere, box, roundedBox, "
         "cylinder, capsule)"},
        {R"({"skins": [{"id": 0, "name": "A", "body": {"head": {"shape": "sphere"}, "accessories": [{"bone": "Tail", "shape": "box", "size": [1, 1, 1]}]}, "materials": [{"color": "#ffffff"}], "faces": ["round"]}]})",
         "skins.json: skins[0].body.accessories[0].bone: unknown bone \"Tail\" (use Hips, Spine, Chest, "
         "Head, LeftUpperArm, "
         "LeftLowerArm, LeftHand, RightUpperArm, RightLowerArm, RightHand, LeftUpperLeg, LeftLowerLeg, "
         "LeftFoot, "
         "RightUpperLeg, RightLowerLeg, RightFoot)"},
        {R"({"skins": [{"id": 0, "name": "A", "body": {"head": {"shape": "sphere"}, "accessories": [{"bone": "Head", "shape": "box", "size": [0.1, 0.1, 0.1], "material": 1}]}, "materials": [{"color": "#ffffff"}], "faces": ["round"]}]})",
         "skins.json: skins[0].body.accessories[0].material: must name one of the skin's 1 materials"},
        {R"({"skins": [{"id": 0, "name": "A", "body": {"head": {"shape": "sphere"}}, "materials": [{"color": "#ffffff"}], "faces": ["round", "round", "round", "ko"]}]})",
         "skins.json: skins[0].faces: must name 1 to 3 faces: normal, attacking, knocked down"},
        {R"({"skins": [{"id": 0, "name": "A", "body": {"head": {"shape": "sphere", "size": [0.3, 2, 0.3]}}, "materials": [{"color": "#ffffff"}], "faces": ["round"]}]})",
         "skins.json: skins[0].body.head.size: values must lie between 0.2 and 0.8"},
        {R"({"skins": [)" + good +
             R"(, {"id": 1, "name": "A", "body": {"head": {"shape": "box"}}, "materials": [{"color": "#000000"}], "faces": ["ko"]}]})",
         "skins.json: skins[1].name: \"A\" is used by an earlier skin"},
    };
    // Something good is loaded first: a refused file keeps it.
    ASSERT_TRUE(SkinLibrary::load(SkinLibrary::defaultFile()));
    const std::size_t loaded = SkinLibrary::skins().size();
    for (const Case& c : cases) {
        const auto file = dir.path() / "skins.json";
        // The temporary stream closes at the end of this statement, so the text is fully written
        // before load opens the file. Each round overwrites the previous one.
        std::ofstream(file) << c.text;
        // A new capture for each case, so the count of one below covers this load alone.
        LogCapture log;
        EXPECT_FALSE(SkinLibrary::load(file)) << c.text;
        ASSERT_EQ(log.entries().size(), 1u) << c.text;
        EXPECT_EQ(log.entries()[0].text, "Content error: " + c.message);
        // Most of these texts list one skin and none lists more than two, so a refused file that
        // replaced or emptied the library would change the count.
        EXPECT_EQ(SkinLibrary::skins().size(), loaded);
    }
    EXPECT_FALSE(SkinLibrary::load(dir.path() / "missing.json"));
}

} // namespace
