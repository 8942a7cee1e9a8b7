#pragma once
// An explosive barrel: when a character's bone (layer 11) touches it, it blows up, waking and
// knocking down every character in reach and pushing every body there away.
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"

class Barrel : public engine::Component {
  public:
    engine::Prefab parts; // the explosion effect
    int mask = -1;        // what the blast reaches
    float radius = 3;
    float explosion = 600;
    bool exploded = false;

    void onTriggerEnter(engine::Collider& other) override;
    void Explode();

    static constexpr int kTouchLayer = 11;
};
