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
    FighterController* f = FighterController::Main.get();
    if (f) f->AddPunches();
    if (SkillController* c = SkillController::live()) c->boxerSkill = true;
    if (callback) callback(true, durationTime);
    engine::startFree(run(f, durationTime));
}

engine::Task<> BoxerSkill::run(engine::Ref<FighterController> fighter, float d) {
    co_await waitSkillSeconds(d);
    if (SkillController* c = SkillController::live()) c->boxerSkill = false;
    if (FighterController* f = fighter.get()) f->RemovePunches();
}

// --- Killer ---

void KillerSkill::StartSkill(Callback callback) {
    if (callback) callback(false, 0);
    if (FighterController* f = FighterController::Main.get()) f->AddPunches();
    if (SkillController* c = SkillController::live()) c->useOneShot = true;
}

// --- Wrestler ---

void WrestlerSkill::StartSkill(Callback callback) {
    if (SkillController* c = SkillController::live()) c->noDamage = true;
    if (callback) callback(true, durationTime);
    SkillController::playerOutline.invoke(6, 6.f);
    engine::startFree(run(durationTime));
}

engine::Task<> WrestlerSkill::run(float d) {
    co_await waitSkillSeconds(d);
    if (SkillController* c = SkillController::live()) c->noDamage = false;
    SkillController::playerOutline.invoke(5, 3.f);
}

// --- Astronauth ---

void AstronautSkill::StartSkill(Callback callback) {
    if (callback) callback(true, duration);
    if (SkillController* c = SkillController::live()) c->zeroGPunch = true;
    engine::startFree(run(duration));
}

engine::Task<> AstronautSkill::run(float d) {
    co_await waitSkillSeconds(d);
    if (SkillController* c = SkillController::live()) c->zeroGPunch = false;
}

// --- Cyborg ---

void CyborgSkill::StartSkill(Callback callback) {
    if (callback) callback(true, duration);
    if (engine::LineRenderer* l = line.get()) show(&l->gameObject(), true);
    engine::startFree(run(line, duration));
}

engine::Task<> CyborgSkill::run(engine::Ref<engine::LineRenderer> line, float d) {
    co_await waitSkillSeconds(d);
    if (engine::LineRenderer* l = line.get()) show(&l->gameObject(), false);
}

// --- Musician ---

void MusicianSkill::StartSkill(Callback callback) {
    if (callback) callback(true, duration);
    if (SkillController* c = SkillController::live()) c->dance = true;
    show(guitar.get(), true);
    if (engine::ParticleSystem* n = notes.get()) n->play();
    engine::startFree(run(guitar, notes, duration));
}

engine::Task<> MusicianSkill::run(engine::Ref<engine::GameObject> guitar,
                                  engine::Ref<engine::ParticleSystem> notes, float d) {
    co_await waitSkillSeconds(d);
    show(guitar.get(), false);
    if (engine::ParticleSystem* n = notes.get()) n->stop();
    if (SkillController* c = SkillController::live()) c->dance = false;
}
