#pragma once
// Templates and sprites by address. Templates are registered by the scene builders (address →
// Prefab); a sprite address names a registered file or a picture file under the content folder
// ("Resource/SOFT.png" → content/Resource/SOFT.png). Requests finish on a later frame: success
// with the object or sprite, or failure (one warning naming the address). Instances made here
// are released with releaseInstance (which destroys them).
#include "platform/assets/AsyncOperation.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Sprite.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Image;

class Addressables {
  public:
    static void registerTemplate(const std::string& address, Prefab prefab);
    // A sprite address for a file (relative paths are under the content folder).
    static void registerSprite(const std::string& address, std::filesystem::path file);
    static bool hasTemplate(const std::string& address);

    // A new instance of the template under `parent`, made on a later frame.
    static AsyncOperation<GameObject*> instantiateAsync(const std::string& address,
                                                        Transform* parent = nullptr);
    static AsyncOperation<std::shared_ptr<Sprite>> loadSpriteAsync(const std::string& address);
    // Loads a sprite into an image when it arrives; a failed load leaves the image as it was.
    static void loadSpriteInto(Image& image, const std::string& address);
    // Destroys an instance made by instantiateAsync; false (and nothing happens) for anything else.
    static bool releaseInstance(GameObject* instance);
    static bool isInstance(const GameObject* object);

    // Forgets every registration, pending request and cached sprite.
    static void reset();
};

} // namespace engine
