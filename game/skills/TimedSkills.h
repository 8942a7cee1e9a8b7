#pragma once
// The skills that switch something on for a while: report (true, d), wait d seconds of real
// time, switch it off. Their end steps run also after the scene was reloaded: the flags are then
// cleared on the scene's current controller, and objects that are gone are skipped.
#include "game/skills/SkillController.h"
#include "platform/scene/Coroutine.h"

#include <vector>

class FighterController;
namespace engine {
class LineRenderer;
class GameObject;
class ParticleSystem;
} // namespace engine

// Red power gloves; every landed hit adds an extra impulse of 400.
class BoxerSkill : public Skill {
  public:
    float durationTime = 6.f;
    void StartSkill(Callback callback) override;

  private:
    static engine::Task<> run(SkillActor who, engine::Ref<FighterController> fighter, float d);
};

// One heavy punch: gloves on until the next landed hit, which adds 600.
class KillerSkill : public Skill {
  public:
    void StartSkill(Callback callback) override;
};

// Untouchable for a while, shown by a thick outline.
class WrestlerSkill : public Skill {
  public:
    float durationTime = 5.f;
    void StartSkill(Callback callback) override;

  private:
    static engine::Task<> run(SkillActor who, float d);
};

// Struck enemies float away without gravity.
class AstronautSkill : public Skill {
  public:
    float duration = 6.f;
    void StartSkill(Callback callback) override;

  private:
    static engine::Task<> run(SkillActor who, float d);
};

// A laser from the player's chest (its object carries the force ray).
class CyborgSkill : public Skill {
  public:
    engine::Ref<engine::LineRenderer> line;
    float duration = 4.f;
    void StartSkill(Callback callback) override;

  private:
    static engine::Task<> run(engine::Ref<engine::LineRenderer> line, float d);
};

// Every living enemy dances to the guitar (in versus: every opponent of the user).
class MusicianSkill : public Skill {
  public:
    engine::Ref<engine::GameObject> guitar;
    float duration = 5.f;
    engine::Ref<engine::ParticleSystem> notes;
    void StartSkill(Callback callback) override;

  private:
    static engine::Task<> run(SkillActor who, engine::Ref<engine::GameObject> guitar,
                              engine::Ref<engine::ParticleSystem> notes,
                              std::vector<engine::Ref<FighterController>> dancers, float d);
};
