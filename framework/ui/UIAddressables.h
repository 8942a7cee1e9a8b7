#pragma once
// Addressable assets as the UI layer uses them: templates instantiated by address (the result
// arrives on a later frame), pictures loaded by address, and release of instances. The UI's own
// assets register here; the application can route the whole thing to its asset loader by
// replacing the hooks.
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

    // Makes `prefab` instantiable under `address`.
    static void Register(const std::string& address, engine::Prefab prefab);
    static bool IsRegistered(const std::string& address);
    // Instantiates the template at `address` under `parent`; the callback gets the new object on a
    // later frame, or nullptr when there is no such template.
    static void InstantiateAsync(const std::string& address, engine::Transform* parent, InstanceCallback done);
    // Loads the picture at `address` (a file under the content folder); nullptr when it cannot be read.
    static void LoadSpriteAsync(const std::string& address, SpriteCallback done);
    // Releases an instance made here (the object is destroyed).
    static void ReleaseInstance(engine::GameObject* instance);

    // Hooks: replace to route to another loader; Reset puts the built-in ones back.
    static inline std::function<void(const std::string&, engine::Transform*, InstanceCallback)> InstantiateHook;
    static inline std::function<void(const std::string&, SpriteCallback)> LoadSpriteHook;
    static void ResetHooks();
    // Folder that picture addresses are relative to (the content folder by default).
    static void SetSpriteFolder(std::string folder);
};

} // namespace Vornkit
