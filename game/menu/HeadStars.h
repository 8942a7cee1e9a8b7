#pragma once
// The upgrade stars over the fighter's head: they turn steadily, and each upgrade lights one
// more of the first four stars.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <vector>

class MenuUI;
class Redirector;

class HeadStars : public engine::Component {
  public:
    enum class Space { Self, World };

    std::vector<engine::Ref<engine::GameObject>> stars; // at least four
    int upgrade = 0;                                    // stars shown so far
    engine::Vec3 rotation{0, 90, 0};                    // degrees per second about each axis
    Space space = Space::Self;

    void UpgradeMe();
    void update() override;
};

// Puts four stars over `player`'s head (following the head, turning about the world's up axis),
// lights one for each upgrade level already bought (power and defence together), and hands them
// to `menu`, which lights the next one with every upgrade bought.
HeadStars* addHeadStars(Redirector& player, MenuUI& menu);
