#pragma once
// A burst of resource icons that fly into a destination: up to twelve (one per unit of the
// item's amount), or ten coins when no item is given. UIResVFXBunch takes its icons from the
// object pool; UIResVFXBunchAsync instantiates them one at a time from an addressable asset.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

#include <optional>
#include <string>

namespace Vornkit {

// The part of an item a burst needs: what it is and how much of it.
struct ResItem {
    std::string Type;
    std::string UID;
    long long Amount = 0;
};

// Icons for an item (none for an amount of 0 or less), or 10 without one.
int ResVFXIconCount(const std::optional<ResItem>& item);

class UIResVFXBunch : public engine::Cloneable<UIResVFXBunch> {
  public:
    static constexpr int kMaxIcons = 12;
    void Init(const std::optional<ResItem>& Item, engine::Transform* Destination, engine::Vec3 StartPosLocal,
              float Scale);
};

class UIResVFXBunchAsync : public engine::Cloneable<UIResVFXBunchAsync> {
  public:
    std::string ResVFXAsyncAddressablePath = "UIResVFXAsync";
    // Ends when the last icon has been created (or when the bunch is destroyed meanwhile).
    // Build the arguments as named values before awaiting: GCC 12 destroys temporaries of a
    // co_await expression twice.
    engine::Task<> Init(std::optional<ResItem> Item, std::string IconPath,
                        engine::Ref<engine::Transform> Destination, engine::Vec3 StartPos, float Scale);
};

} // namespace Vornkit
