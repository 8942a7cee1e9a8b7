#pragma once
// The face switcher every character carries: 0 normal, 2 attacking, 3 knocked down.
#include "platform/scene/Component.h"

#include <vector>

#include "platform/render/StickFigureRenderer.h"

class FaceController : public engine::Component {
  public:
    // The figure whose face shows the expression.
    engine::Ref<engine::StickFigureRenderer> figure;
    // Optional objects, one per expression: only faces[type] is shown.
    std::vector<engine::Ref<engine::GameObject>> faces;
    int current = 0;

    void ChangeFace(int type);
};
