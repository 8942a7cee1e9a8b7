/*
 * Routes activation and destruction of scene objects by whether they carry a PoolObject: those go
 * to TheObjectPool, the others to the engine directly. CustomDestroy is the general entry,
 * choosing between PoolDestroy and ADestroy.
 */
#include "framework/core/PoolExtensionMethods.h"

#include "framework/core/TheObjectPool.h"
#include "framework/core/Utils.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace Vornkit {

engine::GameObject* PoolExtensionMethods::PoolInstantiate(engine::GameObject*, std::string_view tag,
                                                          engine::Vec3 position, engine::Quat rotation) {
    return TheObjectPool::Get(tag, position, rotation, true);
}

void PoolExtensionMethods::PoolSetActive(engine::GameObject* GO, bool bActive) {
    if (!GO || GO->isBeingDestroyed()) {
        engine::log::error("[ERROR] Custom Destroy on Destroed Game Object");
        return;
    }
    // The pool switches the object only while its slot is in use, so an idle copy cannot be turned
    // on this way.
    if (auto* po = GO->getComponent<PoolObject>())
        TheObjectPool::SetActive(po->PoolTag, po, bActive);
    else
        GO->setActive(bActive);
}

// A PoolObject component alone selects the pool route here, even when its tag or slot was never
// assigned.
void PoolExtensionMethods::PoolDestroy(engine::GameObject* GO) {
    if (!GO || GO->isBeingDestroyed()) {
        engine::log::error("[ERROR] Custom Destroy on Destroed Game Object " +
                           std::string(GO ? GO->name() : "null"));
        return;
    }
    if (auto* po = GO->getComponent<PoolObject>())
        TheObjectPool::PutBack(po);
    else
        engine::destroy(GO);
}

void PoolExtensionMethods::ADestroy(engine::GameObject* GO) {
    if (!GO || GO->isBeingDestroyed()) return;
    // The loader destroys its own instances when releasing them; anything else is destroyed here.
    if (!engine::Addressables::releaseInstance(GO)) engine::destroy(GO);
}

void ExtensionMethods::CustomDestroy(engine::GameObject* GO) {
    if (!GO || GO->isBeingDestroyed()) return;
    auto* po = GO->getComponent<PoolObject>();
    // A PoolObject no pool has registered still has PoolID -1 and an empty tag, so it is destroyed
    // as an ordinary object.
    if (po && po->PoolID >= 0 && !po->PoolTag.empty())
        PoolExtensionMethods::PoolDestroy(GO);
    else
        PoolExtensionMethods::ADestroy(GO);
}

} // namespace Vornkit
