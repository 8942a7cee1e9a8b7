#pragma once
// Addressable assets as the UI layer uses them, over the engine's asset loader: templates
// instantiated by address (the result arrives on a later frame), pictures loaded by address,
// and release of instances.
#include "platform/scene/Prefab.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
class Sprite;
} // namespace engine

namespace Vornkit {

// The address of an addressable asset, as content stores it.
struct AssetReference {
    std::string Address;
    bool RuntimeKeyIsValid() const { return !Address.empty(); }
};

class UIAddressables {
  public:
    using InstanceCallback = std::function<void(engine::GameObject*)>;
    using SpriteCallback = std::function<void(std::shared_ptr<const engine::Sprite>)>;

    // Instantiates the template at `address` under `parent`; the callback gets the new object on
    // a later frame, or nullptr when the load failed (or the parent went away meanwhile).
    static void InstantiateAsync(const std::string& address, engine::Transform* parent,
                                 InstanceCallback done);
    // The picture at `address`, or nullptr when it cannot be loaded.
    static void LoadSpriteAsync(const std::string& address, SpriteCallback done);
    // Releases an instance made by the loader; any other object is destroyed.
    static void ReleaseInstance(engine::GameObject* instance);
};

} // namespace Vornkit
