/*
 * Creates the icons of a burst, places them at the start point, requests their picture and hands
 * each to its own SetDistort, which runs the rest of the flight. The pooled version does this in
 * one loop within a single call; the asynchronous one waits for each icon before asking for the
 * next. Only the last index receives the bunch object, which that icon destroys on landing.
 */
#include "framework/ui/UIResVFXBunch.h"

#include "framework/core/Constants.h"
#include "framework/core/TheObjectPool.h"
#include "framework/ui/UIAddressables.h"
#include "framework/ui/UIResVFX.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <memory>

namespace Vornkit {
namespace {

// Sets the picture at `address` on the icon's image once it has loaded (a failed load keeps it).
void loadIconPicture(engine::GameObject& icon, const std::string& address) {
    engine::Image* image = icon.getComponentInChildren<engine::Image>(true);
    if (!image) return;
    engine::Ref<engine::Image> ref = image;
    // The icon may be destroyed before its picture arrives, hence the Ref.
    UIAddressables::LoadSpriteAsync(address, [ref](std::shared_ptr<const engine::Sprite> sprite) {
        if (ref && sprite) ref->sprite = std::move(sprite);
    });
}

} // namespace

int ResVFXIconCount(const std::optional<ResItem>& item) {
    if (!item) return 10;
    if (item->Amount <= 0) return 0;
    // The limit is applied in long long before the cast, so a huge amount cannot overflow int: 5
    // gives 5, 50 gives 12.
    return static_cast<int>(std::min<long long>(item->Amount, UIResVFXBunch::kMaxIcons));
}

void UIResVFXBunch::Init(const std::optional<ResItem>& Item, engine::Transform* Destination,
                         engine::Vec3 StartPosLocal, float Scale) {
    const int count = ResVFXIconCount(Item);
    // Type "Resource" with UID "SOFT" gives the same path as the default.
    const std::string address = Item ? Item->Type + "/" + Item->UID + ".png" : "Resource/SOFT.png";
    for (int i = 0; i < count; ++i) {
        engine::GameObject* icon = TheObjectPool::Get(Constants::VFX::SoftVFX, false);
        if (!icon) continue; // the pool ran dry
        icon->setActive(true);
        icon->transform().setParent(&transform(), false);
        // Position and scale must be set before SetDistort, which reads both as the starting pose
        // of its tweens.
        icon->transform().setLocalPosition(StartPosLocal);
        icon->transform().setLocalScale(engine::Vec3(Scale));
        loadIconPicture(*icon, address);
        if (auto* vfx = icon->getComponent<UIResVFX>())
            vfx->SetDistort(i, Destination, i == count - 1 ? &gameObject() : nullptr);
    }
}

// Arguments are taken by value so that they survive the suspensions, and the destination is a Ref
// because it can be destroyed during them.
engine::Task<> UIResVFXBunchAsync::Init(std::optional<ResItem> Item, std::string IconPath,
                                        engine::Ref<engine::Transform> Destination, engine::Vec3 StartPos,
                                        float Scale) {
    const int count = ResVFXIconCount(Item);
    engine::Ref<UIResVFXBunchAsync> self = this;
    for (int i = 0; i < count; ++i) {
        // An empty optional means no answer yet, while one holding a null Ref means the creation
        // failed. It is shared because the callback may run after this coroutine has ended.
        auto made = std::make_shared<std::optional<engine::Ref<engine::GameObject>>>();
        UIAddressables::InstantiateAsync(
            ResVFXAsyncAddressablePath, &transform(),
            [made](engine::GameObject* go) { *made = engine::Ref<engine::GameObject>(go); });
        while (!made->has_value() && self)
            co_await engine::nextFrame();
        if (!self) co_return; // the bunch went away: no more icons
        engine::GameObject* icon = made->value().get();
        if (!icon) continue;
        // This start point is in world space, unlike the local one of the pooled version.
        icon->transform().setPosition(StartPos);
        icon->transform().setLocalScale(engine::Vec3(Scale));
        loadIconPicture(*icon, IconPath);
        if (auto* vfx = icon->getComponent<UIResVFXAsync>())
            vfx->SetDistort(i, Destination.get(), i == count - 1 ? &gameObject() : nullptr);
    }
}

} // namespace Vornkit
