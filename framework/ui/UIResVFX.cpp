/*
 * Animates one icon in three stages, each started by the end of the one before. SetDistort hides
 * the icon, then scatters and grows it after a delay; SetStarPath flies it along a bent path while
 * it shrinks; OnStarLanded punches the destination and destroys the icon. Callbacks hold Refs,
 * since the icon or the destination can disappear while a tween runs.
 */
#include "framework/ui/UIResVFX.h"

#include "framework/core/Utils.h"
#include "framework/ui/UIAnimations.h"
#include "framework/ui/UIHost.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"

namespace Vornkit {

void UIResVFXBase::SetDistort(int Index, engine::Transform* Destination, engine::GameObject* bunch) {
    Idx = Index;
    Bunch = bunch;
    gameObject().setActive(false);
    engine::Transform& t = transform();
    const engine::Vec3 p = t.localPosition();
    const float r1 = engine::Random::range(-DistortRange.x, DistortRange.x);
    const float r2 = engine::Random::range(-DistortRange.y, DistortRange.y);
    // Staggers the burst: with 0.08 s per step, index 3 starts after 0.24 s.
    const float delay = SmallDelay * static_cast<float>(Index);
    engine::Ref<UIResVFXBase> self = this;
    engine::Ref<engine::Transform> dest = Destination;
    anim::moveLocal(t, {p.x + r1, p.y + r2, 0.f}, 0.35f,
                    TweenOptions().after(delay).easing(Ease::OutSine).started([self] {
                        if (self) self->gameObject().setActive(true);
                    }));
    // The end of this tween starts the flight, so the move's fixed 0.35 s should not outlast
    // DistortDuration.
    anim::scaleTo(t, engine::Vec3(1.5f * t.localScale().x), DistortDuration,
                  TweenOptions().after(delay).easing(Ease::OutCirc).done([self, dest] {
                      if (self) self->SetStarPath(dest.get());
                  }));
}

void UIResVFXBase::SetStarPath(engine::Transform* Destination) {
    engine::Transform& t = transform();
    const engine::Vec3 from = t.position();
    const engine::Vec3 to = Destination ? Destination->position() : from;
    // From (0,0,0) to (4,2,0) the midpoint (2,1,0) plus the default offset gives (1,3,0), which
    // bends the path.
    const engine::Vec3 middle = (from + to) * 0.5f + MiddlePointOffset;
    engine::Ref<UIResVFXBase> self = this;
    engine::Ref<engine::Transform> dest = Destination;
    anim::pathWorld(t, {from, middle, to}, PathDuration, 10, TweenOptions().easing(Ease::Linear));
    // Both tweens last PathDuration, but only this one reports the landing, so it happens once.
    anim::scaleTo(t, engine::Vec3(EndScale), PathDuration, TweenOptions().done([self, dest] {
        if (self) self->OnStarLanded(dest.get());
    }));
}

void UIResVFXBase::OnStarLanded(engine::Transform* Destination) {
    DoPunchScale(Destination);
    if (!AudioSound.empty() && uiHost().playSound) uiHost().playSound(AudioSound, false);
    // Copied out because the member belongs to the object destroyed on the next line.
    engine::Ref<engine::GameObject> bunch = Bunch;
    ExtensionMethods::CustomDestroy(&gameObject());
    if (bunch) ExtensionMethods::CustomDestroy(bunch.get());
}

void UIResVFXBase::DoPunchScale(engine::Transform* StarParent) {
    if (!StarParent) return;
    anim::kill(*StarParent);
    // Icons land in quick succession; resetting the scale keeps interrupted punches from adding
    // up. It assumes a resting scale of 1.
    StarParent->setLocalScale(engine::Vec3(1.f));
    anim::punchScale(*StarParent, engine::Vec3(0.1f), 0.1f, 10, 1.f);
}

} // namespace Vornkit
