#pragma once
// Ready-made tweens of scene objects and UI elements. Start values are read when a tween
// starts (after its delay), so chained tweens continue from where the previous one ended.
// Transform-like tweens (scale, moves, rotations, paths, anchored moves) have the Transform as
// their target, so kill(transform) or kill(rectTransform) stops all of them.
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace engine {

class Transform;
class RectTransform;
class Graphic;
class CanvasGroup;

enum class PathSpace { World, Local };

namespace tween {

// Colour alpha of an image or text; alpha of a UI group.
Tween fade(Graphic& graphic, float alpha, float duration);
Tween fade(CanvasGroup& group, float alpha, float duration);
Tween color(Graphic& graphic, Color color, float duration);

Tween scale(Transform& transform, Vec3 scale, float duration);
Tween scale(Transform& transform, float uniform, float duration);
// Shakes the local scale by `punch` and back to where it started: `vibrato` swings per second,
// `elasticity` 0..1 how far each swing goes back past the start.
Tween punchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
Tween punchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.f);

Tween move(Transform& transform, Vec3 position, float duration);
Tween localMove(Transform& transform, Vec3 position, float duration);
Tween anchorPos(RectTransform& rect, Vec2 position, float duration);
// Rotation to Euler angles in degrees (the shortest way).
Tween rotate(Transform& transform, Vec3 eulerDegrees, float duration);
Tween localRotate(Transform& transform, Vec3 eulerDegrees, float duration);
// Moves along a Catmull-Rom curve from the current position through `points`, at constant
// speed along the curve (its length measured with `subdivisions` steps per segment).
Tween path(Transform& transform, std::vector<Vec3> points, float duration, PathSpace space = PathSpace::World,
           int subdivisions = 10);
// A float from `from` to `to`, handed to `set` every frame.
Tween value(float from, float to, float duration, std::function<void(float)> set);

int kill(const Transform& transform, bool complete = false);
int kill(const RectTransform& rect, bool complete = false);
int kill(const Graphic& graphic, bool complete = false);
int kill(const CanvasGroup& group, bool complete = false);

// A point on the Catmull-Rom curve through p1..p2 with neighbours p0 and p3, u in [0, 1].
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u);
// The punch offset factor at progress t: swings of decreasing size ending at exactly 0.
float punchCurve(float t, int swings, float elasticity);

} // namespace tween
} // namespace engine
