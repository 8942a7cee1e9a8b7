/*
 * Both contact callbacks end in touched(), which finds the character through the Redirector at or
 * above the touched object and settles the fall through the referee.
 */
#include "game/combat/DieTrigger.h"

#include "game/combat/FightReferee.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"

void DieTrigger::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) touched(*collision.gameObject);
}

void DieTrigger::onTriggerEnter(engine::Collider& other) {
    touched(other.gameObject());
}

void DieTrigger::touched(engine::GameObject& other) {
    Redirector* red = other.getComponentInParent<Redirector>();
    if (!red) return;
    if (red->fighterController) {
        FightReferee* m = FightReferee::current();
        // One fall can bring several contacts; once isLost is set, the later ones change nothing.
        if (!m || m->isLost) return;
        if (HitControllerUnit* h = red->hitController.get()) h->Die();
        m->KillPlayer();
        return;
    }
    if (FightReferee* referee = FightReferee::current()) referee->KillEnemy(red);
}
