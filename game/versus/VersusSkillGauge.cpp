/*
 * Copies the skill's charge and state into the bar's fill and colour; charge() is 1 outside
 * Charging, so the bar stays full while ready or running.
 */
#include "game/versus/VersusSkillGauge.h"

#include "game/versus/VersusSkills.h"
#include "platform/ui/Image.h"

void VersusSkillGauge::lateUpdate() {
    VersusSkills* s = skills.get();
    engine::Image* f = fill.get();
    if (!s || !f) return;
    f->setFillAmount(s->charge());
    switch (s->state()) {
    case VersusSkills::State::Charging:
        f->color = charging;
        break;
    case VersusSkills::State::Ready:
        f->color = kReady;
        break;
    case VersusSkills::State::Running:
        f->color = kRunning;
        break;
    }
}
