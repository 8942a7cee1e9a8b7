/*
 * Switches skill effects on at once and, for the timed ones, leaves a free routine to switch them
 * off after the wait. Each start reports through the callback, when there is one, and sets its
 * flag or shows its objects. The routine takes its actor and references by value, and looks
 * everything up again after the wait, because the skill component may be gone by then.
 */
#include "game/skills/TimedSkills.h"

#include "game/combat/FighterController.h"
#include "game/skills/SkillWait.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

namespace {
void show(engine::GameObject* go, bool shown) {
    if (go) go->setActive(shown);
}
} // namespace

// --- Boxer ---

void BoxerSkill::StartSkill(Callback callback) {
    const SkillActor& who = actor();
    FighterController* f = who.fighter();
    if (f) f->AddPunches();
    if (FightModifiers* m = who.flags()) m->boxerSkill = true;
    if (callback) callback(true, durationTime);
    // The fighter is handed over beside the actor so that the gloves come off the very fighter
    // that got them. The actor alone could resolve to a new main fighter after a reload, one that
    // never had AddPunches called by this skill.
    engine::startFree(run(who, f, durationTime));
}

engine::Task<> BoxerSkill::run(SkillActor who, engine::Ref<FighterController> fighter, float d) {
    co_await waitSkillSeconds(d);
    if (FightModifiers* m = who.flags()) m->boxerSkill = false;
    if (FighterController* f = fighter.get()) f->RemovePunches();
}

// --- Killer ---

void KillerSkill::StartSkill(Callback callback) {
    // Reports no active time and starts no routine: useOneShot stays set here, since its end is a
    // landed hit and not a clock.
    if (callback) callback(false, 0);
    if (FighterController* f = actor().fighter()) f->AddPunches();
    if (FightModifiers* m = actor().flags()) m->useOneShot = true;
}

// --- Wrestler ---

void WrestlerSkill::StartSkill(Callback callback) {
    const SkillActor& who = actor();
    if (FightModifiers* m = who.flags()) m->noDamage = true;
    if (callback) callback(true, durationTime);
    // Stencil 6 at width 6 lasts as long as noDamage does; the end step changes both together,
    // going to stencil 5 at width 3.
    who.mark(6, 6.f);
    engine::startFree(run(who, durationTime));
}

engine::Task<> WrestlerSkill::run(SkillActor who, float d) {
    co_await waitSkillSeconds(d);
    if (FightModifiers* m = who.flags()) m->noDamage = false;
    who.mark(5, 3.f);
}

// --- Astronauth ---

void AstronautSkill::StartSkill(Callback callback) {
    if (callback) callback(true, duration);
    if (FightModifiers* m = actor().flags()) m->zeroGPunch = true;
    engine::startFree(run(actor(), duration));
}

engine::Task<> AstronautSkill::run(SkillActor who, float d) {
    co_await waitSkillSeconds(d);
    if (FightModifiers* m = who.flags()) m->zeroGPunch = false;
}

// --- Cyborg ---

void CyborgSkill::StartSkill(Callback callback) {
    if (callback) callback(true, duration);
    if (engine::LineRenderer* l = line.get()) show(&l->gameObject(), true);
    engine::startFree(run(line, duration));
}

// Needs only the line and no actor, as this skill sets no flag; a line that went with its scene is
// skipped.
engine::Task<> CyborgSkill::run(engine::Ref<engine::LineRenderer> line, float d) {
    co_await waitSkillSeconds(d);
    if (engine::LineRenderer* l = line.get()) show(&l->gameObject(), false);
}

// --- Musician ---

void MusicianSkill::StartSkill(Callback callback) {
    if (callback) callback(true, duration);
    const SkillActor& who = actor();
    std::vector<engine::Ref<FighterController>> dancers;
    if (!who.versus()) {
        if (FightModifiers* m = who.flags()) m->dance = true;
    } else {
        // In versus the user's opponents dance, each for the length of the song.
        for (const engine::Ref<engine::Transform>& root : who.targets())
            if (engine::Transform* r = root.get())
                for (FighterController* f : r->gameObject().getComponentsInChildren<FighterController>()) {
                    // A count and not a switch, so songs may overlap: with two running it is 2,
                    // the first end leaves 1, and the fighter stops counting as dancing at 0.
                    ++f->dancing;
                    dancers.emplace_back(f);
                }
    }
    show(guitar.get(), true);
    if (engine::ParticleSystem* n = notes.get()) n->play();
    engine::startFree(run(who, guitar, notes, std::move(dancers), duration));
}

engine::Task<> MusicianSkill::run(SkillActor who, engine::Ref<engine::GameObject> guitar,
                                  engine::Ref<engine::ParticleSystem> notes,
                                  std::vector<engine::Ref<FighterController>> dancers, float d) {
    co_await waitSkillSeconds(d);
    show(guitar.get(), false);
    if (engine::ParticleSystem* n = notes.get()) n->stop();
    if (!who.versus()) {
        if (FightModifiers* m = who.flags()) m->dance = false;
    }
    // Goes through the fighters counted at the start instead of asking for targets again, since
    // the opponents still in the round may have changed. In the campaign the list is empty.
    for (const engine::Ref<FighterController>& dancer : dancers)
        if (FighterController* f = dancer.get()) --f->dancing;
}
