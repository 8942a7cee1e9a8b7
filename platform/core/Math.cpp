/*
 * Scalar, vector and quaternion helpers on top of glm, without shared state. Angles are in degrees
 * except where a parameter says radians. Degenerate input such as zero vectors or equal bounds is
 * mostly caught by small thresholds before a division, and cosines are clamped before acos(),
 * because rounding can push them just past 1 and give NaN.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::math {

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float inverseLerp(float a, float b, float v) {
    // Works for falling ranges too: a = 20, b = 10, v = 15 gives -5 / -10 = 0.5.
    return a == b ? 0.f : clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshooting and swinging around it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len == 0.f) return target;
    return current + d / len * maxDistance;
}

// Takes the short way round: from 350 to 10 the difference is -340, and adding 360 gives 20.
float deltaAngle(float fromDeg, float toDeg) {
    float d = std::fmod(toDeg - fromDeg, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

Vec3 normalizedOrZero(Vec3 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
}

float angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    float c = std::clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return std::acos(c) * kRad2Deg;
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float a = angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    // The cross product gives the turning side: from X to Y about Z is +90, about -Z it is -90.
    // Opposite vectors have no side and give +180.
    return s < 0 ? -a : a;
}

// Turns +Z onto forward. When up is parallel to forward their cross product vanishes, so the X
// axis stands in for up, and Z if forward lies along X as well.
Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalizedOrZero(forward);
    if (f == Vec3(0)) return identity();
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-5f) r = glm::cross(Vec3(1, 0, 0), f);
    if (glm::length(r) < 1e-5f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat angleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDeg2Rad, normalizedOrZero(axis));
}

Quat euler(Vec3 d) {
    Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
    // The rightmost factor acts first: Z, then X, then Y. eulerAngles() relies on this order.
    return qy * qx * qz;
}
Quat euler(float x, float y, float z) {
    return euler(Vec3(x, y, z));
}

Vec3 eulerAngles(Quat q) {
    // Inverse of Y * X * Z: read the rotation matrix.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis, so the whole turn is
        // put into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float rad) {
        float deg = std::fmod(rad * kRad2Deg, 360.f);
        // Negative angles move up by a full turn: -30 reads as 330.
        return deg < 0 ? deg + 360.f : deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat slerp(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

float angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    // Angles below about 0.16 degrees count as exactly 0, which rotateTowards() tests before it
    // divides.
    return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * kRad2Deg;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float a = angle(from, to);
    if (a == 0.f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return slerp(from, to, std::min(1.f, maxDegrees / a));
}

// Direction and length move separately: from length 1 to 5 with maxMagnitude 2 the result has
// length 3, whatever the turn.
Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitude) {
    float lc = glm::length(current), lt = glm::length(target);
    if (lc < 1e-6f || lt < 1e-6f) return moveTowards(current, target, maxMagnitude);
    Vec3 a = current / lc, b = target / lt;
    float ang = std::acos(std::clamp(glm::dot(a, b), -1.f, 1.f));
    Vec3 dir = b;
    if (ang > maxRadians) {
        Vec3 axis = glm::cross(a, b);
        // Opposite vectors have no unique turning axis, so one perpendicular to a is chosen, built
        // from Y unless a is nearly along Y.
        if (glm::length(axis) < 1e-6f)
            axis = glm::cross(a, std::fabs(a.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
        dir = glm::angleAxis(maxRadians, glm::normalize(axis)) * a;
    }
    return dir * moveTowards(lc, lt, maxMagnitude);
}

Vec3 projectOnPlane(Vec3 v, Vec3 normal) {
    float n2 = glm::dot(normal, normal);
    // Dividing by n2 lets the normal have any length: (1, 2, 3) with normal (0, 2, 0) gives (1, 0,
    // 3).
    return n2 < 1e-12f ? v : v - normal * glm::dot(v, normal) / n2;
}

bool isFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool isFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns applies the scale first, then the rotation, then the
    // translation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1);
    return m;
}

} // namespace engine::math
