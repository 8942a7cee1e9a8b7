#pragma once
// Vectors, quaternions and the engine's helpers. World convention: Y is up, +Z is forward and +X
// is right (a left-handed frame seen from behind a character); angles in the helpers are degrees.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color rgba8(int r, int g, int b, int a = 255) {
        return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, float(a) / 255.f};
    }
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

inline Quat identity() {
    return Quat(1, 0, 0, 0);
}

float clamp01(float v);
float lerp(float a, float b, float t); // t clamped to [0, 1]
float inverseLerp(float a, float b, float v);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
float deltaAngle(float fromDeg, float toDeg);
// Unsigned angle between two vectors in degrees (0 for a zero vector).
float angle(Vec3 from, Vec3 to);
// Angle from `from` to `to` around `axis`, in degrees, in [-180, 180].
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
// The normalised vector, or zero for a (near) zero vector.
Vec3 normalizedOrZero(Vec3 v);
// Rotation whose forward (+Z) looks along `forward` with `up` as close to up as possible.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
Quat angleAxis(float degrees, Vec3 axis);
// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quat euler(Vec3 degrees);
Quat euler(float x, float y, float z);
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of euler().
Vec3 eulerAngles(Quat q);
// Spherical interpolation, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
// Turns `from` towards `to` by at most maxDegrees.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
// Turns a direction towards another by at most maxRadians (and changes its length by maxMagnitude).
Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitude);
float angle(Quat a, Quat b);
// Projects v onto the plane with the given normal.
Vec3 projectOnPlane(Vec3 v, Vec3 normal);
bool isFinite(Vec3 v);
bool isFinite(Quat q);
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);

} // namespace math
} // namespace engine
