#pragma once
// One fly-to icon of a resource burst: it appears after its turn (SmallDelay × its index),
// scatters and grows, flies along a curve into the destination, punches the destination, plays
// its landing sound and removes itself (the last icon also removes its bunch). Scaled time.
#include "framework/ui/UIAnimations.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <string>

namespace Vornkit {

class UIResVFXBase : public engine::Component {
  public:
    engine::Vec3 DistortRange{180.f, 150.f, 0.f};
    float EndScale = 0.3f;
    float SmallDelay = 0.08f;
    float DistortDuration = 0.35f;
    float PathDuration = 0.6f;
    engine::Vec3 MiddlePointOffset{-1.f, 2.f, 0.f};
    std::string AudioSound;
    int Idx = 0;
    engine::Ref<engine::GameObject> Bunch;

    void SetDistort(int Index, engine::Transform* Destination, engine::GameObject* bunch);
    void SetStarPath(engine::Transform* Destination);
    void OnStarLanded(engine::Transform* Destination);
    static void DoPunchScale(engine::Transform* StarParent);
};

// Icons taken from the object pool (tag "UIResVFX").
class UIResVFX : public engine::Cloneable<UIResVFX, UIResVFXBase> {};
// Icons instantiated from an addressable asset.
class UIResVFXAsync : public engine::Cloneable<UIResVFXAsync, UIResVFXBase> {};

} // namespace Vornkit
