#pragma once
// Keeps its rectangle on the device's safe area (clear of a notch, rounded corners and the
// system's bars), whatever the screen's shape and however it changes: what lies under it
// anchored to its edges and corners stays where a thumb can reach and an eye can see it.
#include "platform/scene/Component.h"

namespace engine {

class SafeAreaFit : public Cloneable<SafeAreaFit> {
  public:
    void awake() override;
    void lateUpdate() override;

  private:
    void fit();
};

} // namespace engine
