/*
 * Forwards load and instantiate requests to the engine's asset loader and reduces each outcome to
 * one callback argument: the object or sprite on success, null otherwise. Objects handed out here
 * go back through ReleaseInstance, which also copes with objects the loader did not make.
 */
#include "framework/ui/UIAddressables.h"

#include "platform/assets/Addressables.h"
#include "platform/scene/GameObject.h"

namespace Vornkit {

void UIAddressables::InstantiateAsync(const std::string& address, engine::Transform* parent,
                                      InstanceCallback done) {
    // The parent can be destroyed while the load is running, and the reference then tests false.
    // hadParent tells that case apart from a request made without a parent, whose reference is
    // null from the start and whose object must be kept.
    engine::Ref<engine::Transform> parentRef = parent;
    const bool hadParent = parent != nullptr;
    engine::Addressables::instantiateAsync(address, parent)
        .onCompleted([done = std::move(done), parentRef,
                      hadParent](const engine::AsyncOperation<engine::GameObject*>& op) {
            engine::GameObject* made = op.succeeded() ? op.result() : nullptr;
            if (made && hadParent && !parentRef) { // nothing left to attach it to
                engine::Addressables::releaseInstance(made);
                made = nullptr;
            }
            if (done) done(made);
        });
}

void UIAddressables::LoadSpriteAsync(const std::string& address, SpriteCallback done) {
    engine::Addressables::loadSpriteAsync(address).onCompleted(
        [done = std::move(done)](const engine::AsyncOperation<std::shared_ptr<engine::Sprite>>& op) {
            if (done) done(op.succeeded() ? op.result() : nullptr);
        });
}

void UIAddressables::ReleaseInstance(engine::GameObject* instance) {
    if (!instance) return;
    // A false result means the loader has no such instance, so the object is destroyed directly.
    if (!engine::Addressables::releaseInstance(instance)) engine::destroy(instance);
}

} // namespace Vornkit
