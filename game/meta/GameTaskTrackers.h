#pragma once
// The game's daily-task trackers: each counts one kind of deed the fight reports (knock-offs,
// wins, kicks, punches, skills used, wins without falling), and the factory that picks the
// tracker for a task's ImplUID.
#include "framework/meta/ATaskImplementation.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace meta {

// The ImplUIDs the game counts; a task naming another gets no tracker.
enum class Deed { KnockOff, LevelWon, Kick, Punch, SkillUsed, FlawlessWin };

// The deed counted by a task kind, or false for an ImplUID the game does not know.
bool deedFor(const std::string& implUid, Deed& out);

class DeedTracker : public Vornkit::ATaskImplementation {
  public:
    explicit DeedTracker(Deed deed) : deed_(deed) {}
    ~DeedTracker() override { unsubscribe(); }
    Deed deed() const { return deed_; }
    void ToggleSubscriptionToEvents(bool subscribe) override;

  private:
    void subscribe();
    void unsubscribe();
    Deed deed_;
    engine::EventHandle knockOff_ = 0, hit_ = 0, skill_ = 0, level_ = 0;
};

class GameTaskFactory : public Vornkit::TaskImplementationFactory {
  public:
    std::shared_ptr<Vornkit::ATaskImplementation>
    GetImplementation(const Vornkit::FTaskPtr& InitialState) override;
};

} // namespace meta
