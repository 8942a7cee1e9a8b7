#pragma once
// Operations on any scene object that send pooled objects back to their pool instead of
// destroying them.
#include "platform/core/Math.h"

#include <string_view>

namespace engine {
class GameObject;
}

namespace Vornkit {

class PoolExtensionMethods {
  public:
    // TheObjectPool::Get(PoolTag, Position, Rotation, true); GO itself is not used.
    static engine::GameObject* PoolInstantiate(engine::GameObject* GO, std::string_view PoolTag,
                                               engine::Vec3 Position, engine::Quat Rotation);
    // Pooled objects are switched through their pool, others directly.
    static void PoolSetActive(engine::GameObject* GO, bool bActive);
    // Pooled objects are put back, others destroyed.
    static void PoolDestroy(engine::GameObject* GO);
    // Releases GO as a loaded asset instance, then destroys it.
    static void ADestroy(engine::GameObject* GO);
};

} // namespace Vornkit
