// The skins' skills in versus, in the round the game builds: a seat's skill charges from the hits
// its own fighter lands, the seat's skill key uses it, and it acts on the other team's fighters
// while the user and its team mate are spared. Two against two, every seat a player on a device
// (the keyboard's halves and two gamepads), so nobody moves but what the case presses.
#include "game/combat/EnemyController.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/scenes/VersusScene.h"
#include "game/skills/NinjaSkill.h"
#include "game/skills/SkillDefs.h"
#include "game/state/Economy.h"
#include "game/versus/VersusMatch.h"
#include "game/versus/VersusSkills.h"
#include "platform/app/DeviceEvents.h"
#include "platform/core/Random.h"
#include "platform/input/DeviceEvent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Time.h"
#include "tests/support/game/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace {

using engine::DeviceEvent;
using engine::Key;

// Seats: the skill's user and its team mate (team 0), the fighter it is tried on and a punch bag
// the user charges its skill on (team 1).
constexpr int kUser = 0, kVictim = 1, kMate = 2, kBag = 3;

Redirector& fighter(int seat) {
    return *VersusMatch::Main->fighters[static_cast<std::size_t>(seat)];
}
HitControllerUnit& hit(int seat) {
    return *fighter(seat).hitController;
}
FighterController& controller(int seat) {
    return *fighter(seat).fighterController;
}
VersusSkills& skills(int seat) {
    return *VersusSkills::of(&fighter(seat));
}
engine::Vec3 bodyOf(int seat) {
    return controller(seat).rb->position();
}

class VersusSkillsFixture : public tftest::GameSceneFixture<> {
  public:
    template <class Done> bool waitFor(int maxFrames, Done done) { return runUntil(maxFrames, done); }
    void startMatch(int userSkin) {
        VersusSetup setup;
        setup.teams = true;
        const engine::JoinDevice devices[] = {{engine::SeatDevice::KeyboardLeft, 0},
                                              {engine::SeatDevice::KeyboardRight, 0},
                                              {engine::SeatDevice::Gamepad, 1},
                                              {engine::SeatDevice::Gamepad, 2}};
        for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
            SeatSetup& s = setup.seats[static_cast<std::size_t>(seat)];
            s.taken = true;
            s.device = devices[seat];
            s.skin = seat == kUser ? userSkin : 0;
            s.team = seat % 2;
        }
        engine::Random::seed(3);
        VersusSession::begin(setup);
        VersusSession::seed = 3;
        world().loadSceneNow(scenes::kVersusScene);
        frames(1);
        ASSERT_TRUE(runUntil(200, [] { return VersusMatch::Main->phase() == VersusMatch::Phase::Fight; }));
    }
    void press(Key key) {
        engine::applyDeviceEvents({DeviceEvent::key(key, true)});
        frames(2);
        engine::applyDeviceEvents({DeviceEvent::key(key, false)});
        frames(1);
    }
    void useSkill(int seat) { press(seat == kUser ? Key::R : Key::O); }

    // Stands `seat` `distance` in front of `of`.
    static void placeInFront(int of, int seat, float distance) {
        engine::Vec3 ahead = controller(of).transform().forward();
        ahead.y = 0;
        ahead = glm::normalize(ahead);
        teleportFighter(controller(seat), bodyOf(of) + ahead * distance);
    }
    // `seat` punches (its punch key) at `target`, put in front of it each time, until a blow lands;
    // false when none has after `tries` punches.
    bool landPunch(int seat, int target, int tries = 12, int wait = 45, float distance = 0.8f) {
        FighterController& f = controller(seat);
        for (int i = 0; i < tries; ++i) {
            runUntil(300, [&] { return !hit(target).IsDead(); });
            placeInFront(seat, target, distance);
            frames(2);
            const int before = f.hitsLanded;
            press(seat == kUser ? Key::F : Key::K);
            if (runUntil(wait, [&] { return f.hitsLanded > before; })) return true;
        }
        return false;
    }
    // The user lands its skill's hits on the punch bag, then puts the bag back where it started.
    void chargeUsersSkill() {
        const engine::Vec3 home = bodyOf(kBag);
        for (int punch = 0; punch < 40 && !skills(kUser).ready(); ++punch)
            ASSERT_TRUE(landPunch(kUser, kBag)) << "no blow landed on the bag";
        ASSERT_TRUE(skills(kUser).ready());
        runUntil(300, [] { return !hit(kBag).IsDead(); });
        teleportFighter(controller(kBag), home);
    }
    // Nothing of the user's skill reached `seat` (the user itself or its team mate).
    static void expectUntouched(int seat, const char* who) {
        HitControllerUnit& h = hit(seat);
        EXPECT_FALSE(h.IsDead()) << who << " knocked out";
        EXPECT_FALSE(h.IsFreezing()) << who << " frozen";
        EXPECT_TRUE(h.canRevive) << who << " held afloat";
        EXPECT_EQ(controller(seat).dancing, 0) << who << " dancing";
        EXPECT_EQ(h.lastPush.root, 0.f) << who << " struck";
        EXPECT_EQ(h.timeZG, 0.f) << who << " weightless";
    }
};

// A hit on a versus fighter pushes its root by this much before any skill adds to it.
float plainRoot() {
    return (1.f - Economy::main().defenceUpgrade) * 100.f;
}

struct SkillCase {
    const char* name;
    int skin;
    // What follows the use: the user strikes the victim, or the effect is waited for.
    bool strike;
    float distance; // how far in front of the user the victim stands for the use (and a blow)
    // Waits for (or checks) the effect on the victim; false when it never showed.
    std::function<bool(VersusSkillsFixture&)> affected;
};

// A case reads as its skill's name in the test's report.
void PrintTo(const SkillCase& c, std::ostream* os) {
    *os << c.name;
}

class VersusSkillTable : public VersusSkillsFixture, public ::testing::WithParamInterface<SkillCase> {};

bool victimDown(VersusSkillsFixture& t) {
    return t.waitFor(120, [] { return hit(kVictim).IsDead(); });
}

const SkillCase kCases[] = {
    {"Boxer", 0, true, 0.8f, [](auto&) { return hit(kVictim).lastPush.special == 400.f; }},
    {"Killer", 1, true, 0.8f, [](auto&) { return hit(kVictim).lastPush.special == 600.f; }},
    {"Hulk", 2, true, 1.f,
     [](auto&) { return hit(kVictim).lastPush.root == plainRoot() + SkillDefs::get(2).damage; }},
    {"Juggernaut", 3, true, 0.8f, [](auto&) { return hit(kVictim).lastPush.special == 100.f; }},
    // The user is untouchable: the victim's blows do not land.
    {"Wrestler", 4, false, 1.f, [](VersusSkillsFixture& t) { return !t.landPunch(kVictim, kUser, 4); }},
    {"Cyborg", 5, false, 1.6f, victimDown},
    {"Astronaut", 6, true, 0.8f, [](auto&) { return hit(kVictim).timeZG > 0.f; }},
    // The world slows (the victim with it) and the user's blows hit harder.
    {"Flash", 7, true, 0.8f,
     [](auto&) {
         return engine::Time::timeScale() == SkillDefs::get(7).timeScale &&
                hit(kVictim).lastPush.root == plainRoot() + SkillDefs::get(7).damage;
     }},
    // The user jumps to the victim's side, striking with always-attacking limbs.
    {"Ninja", 8, false, 2.5f,
     [](VersusSkillsFixture& t) {
         return t.waitFor(20, [] { return glm::length(bodyOf(kUser) - bodyOf(kVictim)) < 1.6f; });
     }},
    // An ally joins the user and goes for one of the other team.
    {"Naruto", 9, false, 1.f,
     [](VersusSkillsFixture& t) {
         return t.waitFor(60, [] {
             for (EnemyController* e : engine::findObjectsOfType<EnemyController>()) {
                 Redirector* ally = e->main.get();
                 Redirector* target = e->target.get();
                 if (ally && ally->allyOf.get() == &fighter(kUser) && target &&
                     (target == &fighter(kVictim) || target == &fighter(kBag)))
                     return true;
             }
             return false;
         });
     }},
    {"Arrow", 10, false, 1.f, victimDown},
    {"Zeus", 11, false, 1.f, victimDown},
    {"Wizard", 12, false, 1.f, victimDown},
    {"Freeze", 13, false, 1.f,
     [](VersusSkillsFixture& t) { return t.waitFor(5, [] { return hit(kVictim).IsFreezing(); }); }},
    {"WaterMan", 14, false, 1.f,
     [](VersusSkillsFixture& t) {
         return t.waitFor(5, [] { return hit(kVictim).IsDead() && !hit(kVictim).canRevive; });
     }},
    {"Musician", 15, false, 1.f,
     [](VersusSkillsFixture& t) {
         return t.waitFor(5, [] {
             engine::AnimatorStateInfo s = controller(kVictim).animator->currentStateInfo(0);
             return controller(kVictim).dancing > 0 && (s.isName("Dance1") || s.isName("Dance2"));
         });
     }},
};

// Each skill, used with its seat's key once the user's own hits have charged it, reaches the
// fighter of the other team in front of the user, and neither the user nor its team mate.
TEST_P(VersusSkillTable, UsedInVersusItActsOnTheOtherTeamAndSparesTheUsersSide) {
    const SkillCase& c = GetParam();
    startMatch(c.skin);
    chargeUsersSkill();
    placeInFront(kUser, kVictim, c.distance);
    frames(2);
    useSkill(kUser);
    EXPECT_FALSE(skills(kUser).ready()) << "the skill did not start";
    EXPECT_TRUE(log.contains("versus: seat 1 uses " + SkillDefs::names()[static_cast<std::size_t>(c.skin)]));
    if (c.strike) {
        ASSERT_TRUE(landPunch(kUser, kVictim, 12, 90, std::max(c.distance, 0.8f)))
            << "the user's blow never landed";
    }
    EXPECT_TRUE(c.affected(*this)) << c.name << " did not reach the other team's fighter";
    expectUntouched(kUser, "the user");
    expectUntouched(kMate, "the team mate");
}

INSTANTIATE_TEST_SUITE_P(EverySkill, VersusSkillTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SkillCase>& tested) {
                             return std::string(tested.param.name);
                         });

// The charge of a seat comes from the blows its own fighter lands: the victim punching the user
// fills the victim's gauge hit by hit up to its skill's count, the user's not at all; the skill key
// does nothing before it is full.
TEST_F(VersusSkillsFixture, ASeatsChargeComesFromItsOwnHitsOnly) {
    startMatch(11);
    VersusSkills& striker = skills(kVictim);
    const int needed = SkillDefs::get(0).versusHits;
    ASSERT_EQ(striker.hitsToCharge, needed);
    for (int landed = 1; landed < needed; ++landed) {
        ASSERT_TRUE(landPunch(kVictim, kUser)) << "blow " << landed;
        EXPECT_EQ(striker.hits(), landed);
        EXPECT_FALSE(striker.ready());
    }
    useSkill(kVictim);
    EXPECT_EQ(striker.state(), VersusSkills::State::Charging) << "used before it was charged";
    ASSERT_TRUE(landPunch(kVictim, kUser));
    EXPECT_TRUE(striker.ready());
    EXPECT_EQ(skills(kUser).hits(), 0) << "the struck seat charged";
    EXPECT_EQ(skills(kMate).hits() + skills(kBag).hits(), 0);
    useSkill(kVictim);
    EXPECT_EQ(striker.state(), VersusSkills::State::Running);
    EXPECT_EQ(striker.charge(), 1.f);
}

// A Flash still running when its round gives way to the next one does not slow the new round,
// neither at its start nor when the old Flash's time runs out.
TEST_F(VersusSkillsFixture, AFlashFromTheLastRoundLeavesTheNextAtNormalSpeed) {
    startMatch(7);
    chargeUsersSkill();
    useSkill(kUser);
    ASSERT_EQ(engine::Time::timeScale(), SkillDefs::get(7).timeScale);
    VersusMatch::Main->nextRound();
    frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    realSeconds(SkillDefs::get(7).duration);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

} // namespace
