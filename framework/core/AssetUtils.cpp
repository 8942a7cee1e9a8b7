/*
 * Routes picture and configuration loads through Addressables. The two routines poll their
 * operation once a frame and look up their Ref again after the wait, because the target may have
 * been destroyed in between.
 */
#include "framework/core/AssetUtils.h"

#include "platform/assets/Addressables.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace Vornkit {

void AssetUtils::LoadSpriteAsync(engine::Image* image, const std::string& address) {
    if (image) engine::Addressables::loadSpriteInto(*image, address);
}

engine::Task<> AssetUtils::LoadSprite(engine::Ref<engine::Image> image, std::string uid) {
    auto op = engine::Addressables::loadSpriteAsync(uid);
    while (!op.isDone())
        co_await engine::nextFrame();
    // A failed or empty load leaves the picture's current sprite in place.
    if (op.succeeded() && op.result())
        if (engine::Image* target = image.get()) target->sprite = op.result();
}

engine::Task<> AssetUtils::LoadConfigPrefab(engine::Ref<engine::Transform> parent) {
    auto op = engine::Addressables::instantiateAsync(ConfigsAddress, parent.get());
    while (!op.isDone())
        co_await engine::nextFrame();
    // Checked before the result is touched, since a finished operation may still have failed.
    if (!op.succeeded() || !op.result()) {
        engine::log::error("Unable to load Confgis!");
        co_return;
    }
    if (engine::Transform* p = parent.get()) op.result()->transform().setParent(p, false);
}

} // namespace Vornkit
