#pragma once
// What the ranged skills act on: the enemy roots of the level being played, and small helpers
// that knock an enemy out the way every skill does it.
#include "platform/scene/Ref.h"

#include <vector>

class Redirector;
namespace engine {
class Transform;
}

// The current level's enemy roots (empty without a level).
std::vector<engine::Ref<engine::Transform>> levelEnemies();
// Child 1 of an enemy root: its body.
engine::Transform* enemyBody(engine::Transform& root);
// The Redirector on `t` or above it.
Redirector* redirectorAbove(engine::Transform& t);
// Wakes the enemy (when it is not awake yet) and knocks it out.
void knockOut(Redirector& enemy);
