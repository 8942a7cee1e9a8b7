/*
 * Switches a fighter's expression; a number without a face object of its own hides them all, yet
 * is still stored and passed to the figure.
 */
#include "game/combat/FaceController.h"

#include "platform/render/StickFigureRenderer.h"
#include "platform/scene/GameObject.h"

void FaceController::ChangeFace(int type) {
    current = type;
    for (const auto& f : faces)
        if (engine::GameObject* g = f.get()) g->setActive(false);
    if (type >= 0 && type < static_cast<int>(faces.size()))
        if (engine::GameObject* g = faces[static_cast<std::size_t>(type)].get()) g->setActive(true);
    if (engine::StickFigureRenderer* r = figure.get()) r->setExpression(type);
}
