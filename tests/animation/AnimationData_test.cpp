/*
 * Tests the animation content and its loaders from data up to playback. The first tests read the
 * game's own Fighter controller and then drive an Animator through it by parameters, a few frames
 * at a time. The middle ones feed broken JSON to the library and compare the exact error text, and
 * the last ones play a property clip on a child object and compare mirrored attacks. Frames run at
 * 60 per second, so the frame counts are times: 30 is half a second.
 */
#include "AnimationTestSupport.h"

#include "platform/animation/LegacyAnimation.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using namespace engine;

namespace {
class AnimationDataTest : public tftest::EngineTest {};

TEST_F(AnimationDataTest, GameContentLoadsWithTheVocabularyTheGameUses) {
    auto& lib = AnimationLibrary::instance();
    ASSERT_TRUE(lib.ensureLoaded()) << lib.lastError();
    auto c = lib.controller("Fighter");
    ASSERT_TRUE(c);
    // The find functions give an index, or a negative number when the name is missing, so 0 is
    // already a hit.
    for (const char* p : {"velocity", "direction", "side", "number", "attack", "run", "dead", "reviveUp",
                          "stayId", "stay", "stayEnd"})
        EXPECT_GE(c->findParameter(p), 0) << p;
    for (const char* s :
         {"Default", "Run", "Stay0", "Stay1", "Stay2", "GetUp", "KnockedDown", "Dance1", "Dance2"})
        EXPECT_GE(c->findState(s), 0) << s;
    EXPECT_EQ(c->states[static_cast<std::size_t>(c->defaultState)].name, "Default");
    // Attack0 to Attack21 must exist without a gap. The index is asserted before it is used on the
    // states, and "side" was proved present above, so equal mirror indices can't both mean
    // "missing".
    for (int n = 0; n <= 21; ++n) {
        int s = c->findState("Attack" + std::to_string(n));
        ASSERT_GE(s, 0) << n;
        EXPECT_EQ(c->states[static_cast<std::size_t>(s)].tag, "attack");
        EXPECT_EQ(c->states[static_cast<std::size_t>(s)].mirrorParameter, c->findParameter("side"));
    }
    EXPECT_TRUE(lib.ragdollProfile("Fighter"));
    EXPECT_TRUE(lib.legacyClip("jumpButton"));
}

TEST_F(AnimationDataTest, FighterControllerReachesEveryAttackSleepAndGetUp) {
    ASSERT_TRUE(AnimationLibrary::instance().ensureLoaded());
    Animator& a = animtest::makeAnimated("Fighter");
    frames(1);
    EXPECT_EQ(a.currentStateInfo().name, "Default");
    for (int n = 0; n <= 21; ++n) {
        a.setInteger("number", n);
        // Odd attacks run mirrored, so the loop covers both values of "side": Attack4 with false,
        // Attack5 with true.
        a.setBool("side", n % 2 == 1);
        a.setTrigger("attack");
        frames(1);
        const auto expected = "Attack" + std::to_string(n);
        // After one frame the attack may still be blending in, when it is the next state, or have
        // been entered at once, when it is the current one.
        EXPECT_EQ(a.isInTransition() ? a.nextStateInfo().name : a.currentStateInfo().name, expected);
        // A second and a half must be enough for each attack to finish, since the next pass starts
        // from Default.
        frames(90); // wind-up, strike, recovery, back to idle
        EXPECT_EQ(a.currentStateInfo().name, "Default") << n;
    }
    for (int id = 0; id < 3; ++id) {
        // The trigger says only that a stay begins; stayId picks which, so it is set first.
        a.setInteger("stayId", id);
        a.setTrigger("stay");
        frames(2);
        EXPECT_EQ(a.currentStateInfo().name, "Stay" + std::to_string(id));
        a.setTrigger("stayEnd");
        frames(40);
        EXPECT_EQ(a.currentStateInfo().name, "Default");
    }
    a.setBool("dead", true);
    frames(20);
    EXPECT_EQ(a.currentStateInfo().name, "KnockedDown");
    a.setTrigger("attack"); // no attacks while down
    frames(5);
    EXPECT_EQ(a.currentStateInfo().name, "KnockedDown");
    // An unused trigger stays set, and could start an attack as soon as the fighter is up again.
    a.resetTrigger("attack");
    a.setBool("dead", false);
    a.setTrigger("reviveUp");
    frames(20);
    EXPECT_EQ(a.currentStateInfo().name, "GetUp");
    frames(80);
    EXPECT_EQ(a.currentStateInfo().name, "Default");
}

TEST_F(AnimationDataTest, BadFilesAreRefusedWithFileFieldAndReason) {
    struct Case {
        const char* what;
        // Picks the loader: true for loadController, false for loadClip.
        bool controller;
        std::string json;
        std::string message;
    };
    // Leaves the states array open, so each controller case adds its own state and the closing
    // brackets. "go" is the only declared parameter, which makes "jump" unknown.
    const std::string ctrlHead =
        R"({"name":"Bad","parameters":[{"name":"go","type":"trigger"}],"defaultState":"A","states":[)";
    // Each message gives the file, the path to the field and the reason. Indices count from 0: in
    // [[0,"ten",0,0]] the bad value is number 1 of key 0, hence bones.Head[0][1].
    const Case cases[] = {
        {"missing bone", false, R"({"name":"B","length":1,"bones":{"Tail":[[0,0,0,0]]}})",
         "Content error: bad.json: bones.Tail: no such bone in the skeleton"},
        {"malformed number", false, R"({"name":"B","length":1,"bones":{"Head":[[0,"ten",0,0]]}})",
         "Content error: bad.json: bones.Head[0][1]: malformed number"},
        {"malformed length", false, R"({"name":"B","length":"1s"})",
         "Content error: bad.json: length: malformed number"},
        {"not JSON", false, R"({"name":)", "Content error: bad.json: (file): is not valid JSON"},
        {"unknown parameter", true,
         ctrlHead +
             R"({"name":"A","clip":"T_Idle","transitions":[{"to":"A","conditions":[{"parameter":"jump","mode":"if"}]}]}]})",
         "Content error: bad.json: states[0].transitions[0].conditions[0].parameter: "
         "unknown parameter \"jump\""},
        {"unknown state", true,
         ctrlHead + R"({"name":"A","clip":"T_Idle","transitions":[{"to":"B","exitTime":1}]}]})",
         "Content error: bad.json: states[0].transitions[0].to: transition to unknown state "
         "\"B\""},
        {"malformed exit time", true,
         ctrlHead + R"({"name":"A","clip":"T_Idle","transitions":[{"to":"A","exitTime":null}]}]})",
         "Content error: bad.json: states[0].transitions[0].exitTime: malformed number"},
        {"unknown clip", true, ctrlHead + R"({"name":"A","clip":"Nope"}]})",
         "Content error: bad.json: states[0].clip: no clip named \"Nope\""},
    };
    // Supplies T_Idle, so a controller case fails on its intended fault and not on a missing clip.
    animtest::loadTestData();
    auto& lib = AnimationLibrary::instance();
    for (const Case& c : cases) {
        // Emptied for each case, so the size check below proves that one bad file logs exactly one
        // entry.
        log.clear();
        bool ok = c.controller ? lib.loadController(c.json, "bad.json") : lib.loadClip(c.json, "bad.json");
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(lib.lastError(), c.message) << c.what;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message)) << c.what;
        EXPECT_EQ(log.entries().size(), 1u) << c.what;
    }
    // A refused controller must not stay behind under its name.
    EXPECT_FALSE(lib.controller("Bad"));
}

TEST_F(AnimationDataTest, FolderLoadStopsAtTheFirstBadFile) {
    tftest::TempFolder dir;
    std::filesystem::create_directories(dir.path() / "clips");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the folder is loaded.
    std::ofstream(dir.path() / "clips" / "a.json") << animtest::clipJson("Fine", 1.f, true);
    std::ofstream(dir.path() / "clips" / "b.json") << R"({"name":"Broken","length":-1})";
    AnimationLibrary lib;
    EXPECT_FALSE(lib.loadFolder(dir.path()));
    // The error names the file from the loaded folder's own name downwards, with forward slashes
    // on every platform.
    std::string file = (dir.path().filename() / "clips" / "b.json").generic_string();
    EXPECT_EQ(lib.lastError(), "Content error: " + file + ": length: must be above 0");
    // Clips read before the bad file stay loaded; a failed folder load is not rolled back.
    EXPECT_TRUE(lib.clip("Fine"));
}

TEST_F(AnimationDataTest, LegacyPlayerPlaysStopsAndReports) {
    ASSERT_TRUE(AnimationLibrary::instance().loadLegacyClip(
        R"({"name":"Grow","length":1,"curves":[{"path":"Icon","property":"localScale","keys":[[0,1,1,1],[1,3,3,3]]}]})",
        "Grow.json"));
    GameObject& go = GameObject::create("Button");
    // The curve's path "Icon" is looked up below the player's object, so the child needs exactly
    // this name.
    GameObject& icon = GameObject::create("Icon", &go.transform());
    auto& player = go.addComponent<LegacyAnimation>();
    player.clips = {"Grow"};
    EXPECT_FALSE(player.play("Shrink"));
    EXPECT_TRUE(log.contains("LegacyAnimation: no clip \"Shrink\" on Button"));
    EXPECT_TRUE(player.play()); // the default clip
    EXPECT_TRUE(player.isPlaying("Grow"));
    EXPECT_TRUE(player.play("Grow"));
    frames(30);
    EXPECT_TRUE(player.isPlaying("Grow"));
    // Half of the one-second clip has played: scale 1 to 3 gives 2, and the tolerance allows for a
    // frame or so.
    EXPECT_NEAR(icon.transform().localScale().x, 2.f, 0.05f);
    player.stop();
    frames(10);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_NEAR(icon.transform().localScale().x, 2.f, 0.05f); // stopped where it was
    player.play("Grow");
    // 70 frames are about 1.17 s, past the clip's end, so the scale must rest on the last key's 3
    // without overshoot.
    frames(70); // a clip that does not loop ends on its last frame
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 3.f);
}

} // namespace

namespace {
// The figure faces +Z, so the striking hand is the one further along Z. Unmirrored, the right hand
// leads; with "side" set, the left must lead by the same margin of 0.2.
TEST_F(AnimationDataTest, SideMirrorsAnAttackOntoTheOtherHand) {
    ASSERT_TRUE(AnimationLibrary::instance().ensureLoaded());
    for (bool side : {false, true}) {
        Animator& a = animtest::makeAnimated("Fighter");
        frames(1);
        a.setInteger("number", 0); // the jab
        a.setBool("side", side);
        a.setTrigger("attack");
        frames(16); // the strike
        float right = a.bone(HumanBone::RightHand)->position().z;
        float left = a.bone(HumanBone::LeftHand)->position().z;
        if (side)
            EXPECT_GT(left, right + 0.2f);
        else
            EXPECT_GT(right, left + 0.2f);
        // Removes the figure at once, so the second pass starts with a fresh animator and no
        // leftover parameters.
        destroyImmediate(&a.gameObject());
    }
}
} // namespace
