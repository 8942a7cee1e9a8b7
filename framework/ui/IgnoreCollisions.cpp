#include "framework/ui/SmallComponents.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Vornkit {

// The engine's physics is 3D only; the exclusions apply to the colliders given, whatever shape.
void IgnoreCollisions::awake() {
    for (std::size_t i = 0; i < IgnoreUs.size(); ++i)
        for (std::size_t j = i + 1; j < IgnoreUs.size(); ++j) {
            engine::Collider* a = IgnoreUs[i].get();
            engine::Collider* b = IgnoreUs[j].get();
            if (a && b && a != b) engine::Physics::ignoreCollision(*a, *b, true);
        }
}

} // namespace Vornkit
