#pragma once
// Draws a fighter as a stick figure: thick rounded limbs (capsules) between pairs of bone
// transforms, a round head with a face that follows the expression, and an outline. The bones are
// filled in by whoever builds the figure; the renderer only reads their world poses each frame.
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <vector>

namespace engine {

class StickFigureRenderer : public Drawable {
  public:
    struct Limb {
        Ref<Transform> from; // capsule start (a joint)
        Ref<Transform> to;   // capsule end (the next joint)
        float radius = 0.08f;
    };
    // Face expressions: 0 normal, 2 attacking, 3 knocked down (others draw as normal).
    void setExpression(int expression) { expression_ = expression; }
    int expression() const { return expression_; }

    std::vector<Limb> limbs;
    Ref<Transform> head; // centre of the head sphere
    float headRadius = 0.16f;
    Color bodyColor{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0.02f; // the "_OutWidth" material property
    int stencil = 0;            // the "_Stencil" material property
    // A glow on the limbs that meet at one bone (or on the head): the bone's parts are drawn
    // mixed towards flashColor by flashAmount (0 none, 1 all flash colour).
    Ref<Transform> flashBone;
    Color flashColor{1, 1, 1, 1};
    float flashAmount = 0;

    // Adds the limbs, the head and the face to this frame's drawing.
    void submit(DrawList& list) const override;

  private:
    int expression_ = 0;
};

} // namespace engine
