#include "framework/ui/UIAddressables.h"

#include "platform/scene/Coroutine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Sprite.h"

#include <map>

namespace Vornkit {
namespace {

std::map<std::string, engine::Prefab>& registry() {
    static std::map<std::string, engine::Prefab> r;
    return r;
}

std::string& spriteFolder() {
    static std::string folder = TF_CONTENT_DIR;
    return folder;
}

engine::Task<> instantiateLater(std::string address, engine::Ref<engine::Transform> parent, bool hadParent,
                                UIAddressables::InstanceCallback done) {
    co_await engine::nextFrame();
    engine::GameObject* made = nullptr;
    auto it = registry().find(address);
    // A parent that went away while loading leaves nothing to attach to.
    if (it != registry().end() && (!hadParent || parent)) made = it->second.instantiate(parent.get());
    if (done) done(made);
}

engine::Task<> loadSpriteLater(std::string address, UIAddressables::SpriteCallback done) {
    co_await engine::nextFrame();
    std::shared_ptr<const engine::Sprite> sprite;
    if (!address.empty() && address.find("..") == std::string::npos)
        sprite = engine::Sprite::tryLoad(spriteFolder() + "/" + address);
    if (done) done(sprite);
}

void builtInInstantiate(const std::string& address, engine::Transform* parent, UIAddressables::InstanceCallback done) {
    engine::startFree(instantiateLater(address, parent, parent != nullptr, std::move(done)));
}

void builtInLoadSprite(const std::string& address, UIAddressables::SpriteCallback done) {
    engine::startFree(loadSpriteLater(address, std::move(done)));
}

} // namespace

void UIAddressables::Register(const std::string& address, engine::Prefab prefab) { registry()[address] = std::move(prefab); }

bool UIAddressables::IsRegistered(const std::string& address) { return registry().contains(address); }

void UIAddressables::InstantiateAsync(const std::string& address, engine::Transform* parent, InstanceCallback done) {
    if (!InstantiateHook) ResetHooks();
    InstantiateHook(address, parent, std::move(done));
}

void UIAddressables::LoadSpriteAsync(const std::string& address, SpriteCallback done) {
    if (!LoadSpriteHook) ResetHooks();
    LoadSpriteHook(address, std::move(done));
}

void UIAddressables::ReleaseInstance(engine::GameObject* instance) {
    if (instance) engine::destroy(instance);
}

void UIAddressables::ResetHooks() {
    InstantiateHook = builtInInstantiate;
    LoadSpriteHook = builtInLoadSprite;
}

void UIAddressables::SetSpriteFolder(std::string folder) { spriteFolder() = std::move(folder); }

} // namespace Vornkit
