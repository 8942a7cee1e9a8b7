#pragma once
// The utilities that go through the asset loader: pictures by address and the configuration
// object. Kept apart from Utils so code that only needs the plain helpers stays light.
#include "platform/scene/Coroutine.h"

#include <string>

namespace engine {
class Image;
class Transform;
} // namespace engine

namespace Vornkit {

class AssetUtils {
  public:
    static constexpr const char* ConfigsAddress = "Assets/_QZR/Prefabs/General/Configs.prefab";

    // Starts loading the picture at Address; sets it on I when the load succeeds.
    static void LoadSpriteAsync(engine::Image* I, const std::string& Address);
    // The same as a routine that waits frame by frame for the load (I may be gone by then).
    static engine::Task<> LoadSprite(engine::Ref<engine::Image> I, std::string UID);
    // Instantiates the configuration object under Parent; logs "Unable to load Confgis!" on failure.
    static engine::Task<> LoadConfigPrefab(engine::Ref<engine::Transform> Parent);
};

} // namespace Vornkit
