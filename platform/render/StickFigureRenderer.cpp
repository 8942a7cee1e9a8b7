/*
 * Turns the current world poses of a figure's bones into mesh draws: a cylinder per limb, a sphere
 * per joint, then the head and its face marks. One MeshDraw is reused as a template for the body,
 * with its mesh, colour and matrix changed before each copy goes into the list. The face is built
 * from a second, unlit template and placed in the head's own frame, so it turns with the head.
 */
#include "platform/render/StickFigureRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {
namespace {

// Rotation that turns +Y onto `dir` (unit length).
Quat fromUp(Vec3 dir) {
    const Vec3 up{0, 1, 0};
    float d = glm::dot(up, dir);
    // Almost straight down, the formula below would normalise a quaternion close to zero. A half
    // turn about X gives the same direction.
    if (d < -0.9999f) return math::angleAxis(180.f, {1, 0, 0});
    Vec3 axis = glm::cross(up, dir);
    // Adding 1 to the cosine yields the half-angle quaternion without trigonometry. For dir = +X,
    // d is 0 and the axis is (0, 0, -1), which normalises to a turn of -90 degrees about Z.
    return glm::normalize(Quat(1.f + d, axis.x, axis.y, axis.z));
}

// Scales first, then rotates, then moves, so `scale` is measured along the mesh's own axes. The
// face marks use it for boxes too.
Mat4 sphereAt(Vec3 centre, Vec3 scale, Quat rotation = math::identity()) {
    return glm::translate(Mat4(1.f), centre) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.f), scale);
}

// Built on the first call and kept until the program ends, so pointers to it in a draw list stay
// valid.
const Mesh& unitBox() {
    static const std::shared_ptr<Mesh> mesh = Mesh::box(Vec3(1.f));
    return *mesh;
}

} // namespace

void StickFigureRenderer::submit(DrawList& list) const {
    MeshDraw body;
    body.shader = ShaderKind::Toon;
    body.color = bodyColor;
    body.outlineColor = outlineColor;
    body.outline = outlineWidth;
    body.stencil = stencil;
    const Mesh& sphere = *Mesh::unitSphere();
    const Mesh& cylinder = *Mesh::unitCylinder();

    // One sphere per joint, as thick as the thickest limb that meets there.
    std::vector<std::pair<const Transform*, float>> joints;
    // Limbs of radius 0.08 and 0.05 that share a transform give one sphere of 0.08. Joints are
    // matched by transform, not by position.
    auto addJoint = [&](const Transform* t, float r) {
        for (auto& j : joints)
            if (j.first == t) {
                j.second = std::max(j.second, r);
                return;
            }
        joints.emplace_back(t, r);
    };
    // Null when nothing flashes, which switches off every flash test below.
    const Transform* flashing = flashAmount > 0 ? flashBone.get() : nullptr;
    const float f = std::clamp(flashAmount, 0.f, 1.f);
    // With f = 0.5, a channel of 0.2 in the body and 1 in the flash becomes 0.6. Alpha stays the
    // body's.
    const Color lit{bodyColor.r + (flashColor.r - bodyColor.r) * f,
                    bodyColor.g + (flashColor.g - bodyColor.g) * f,
                    bodyColor.b + (flashColor.b - bodyColor.b) * f, bodyColor.a};
    auto tint = [&](bool flash) { body.color = flash ? lit : bodyColor; };
    body.mesh = &cylinder;
    for (const Limb& limb : limbs) {
        if (!limb.from || !limb.to) continue;
        addJoint(limb.from.get(), limb.radius);
        addJoint(limb.to.get(), limb.radius);
        Vec3 a = limb.from->position(), b = limb.to->position();
        Vec3 along = b - a;
        float length = glm::length(along);
        // Too short to have a direction to divide out. Its joints were added above, so spheres
        // still cover the spot.
        if (length < 1e-4f) continue;
        float r = limb.radius;
        tint(flashing && (limb.from.get() == flashing || limb.to.get() == flashing));
        // Places the mesh's origin at `a` and stretches its Y axis to the limb's length, so the
        // limb runs from `a` towards `b`.
        body.model = glm::translate(Mat4(1.f), a) * glm::mat4_cast(fromUp(along / length)) *
                     glm::scale(Mat4(1.f), Vec3(r, length, r));
        list.meshes.push_back(body);
    }
    body.mesh = &sphere;
    for (const auto& [t, r] : joints) {
        tint(flashing && t == flashing);
        body.model = sphereAt(t->position(), Vec3(r));
        list.meshes.push_back(body);
    }
    // The face is placed relative to the head, so without a head both are left out.
    if (!head) return;

    const float R = headRadius;
    const Vec3 c = head->position();
    const Quat q = head->rotation();
    body.mesh = Mesh::unitSphereFine().get();
    tint(flashing && flashing == head.get());
    body.model = sphereAt(c, Vec3(R), q);
    list.meshes.push_back(body);

    // The face: dark marks on the front of the head, in the head's own frame.
    MeshDraw mark;
    mark.shader = ShaderKind::Unlit;
    mark.color = Color{0.08f, 0.06f, 0.1f, 1};
    auto at = [&](float x, float y) {
        Vec3 local{x * R, y * R, 0};
        // Lifts the point to just under the sphere's front, so a mark is partly sunk in. For an
        // eye at (0.38, 0.18), z is sqrt(1 - 0.1444 - 0.0324) * 0.97, about 0.88 of R. The max
        // keeps the root real for points outside the head's circle.
        local.z = std::sqrt(std::max(0.f, R * R - local.x * local.x - local.y * local.y)) * 0.97f;
        return c + q * local;
    };
    auto addMark = [&](const Mesh& mesh, Vec3 centre, Vec3 size, float rollDegrees) {
        mark.mesh = &mesh;
        // The roll is applied before the head's rotation, so it turns the mark about the face's
        // forward axis.
        mark.model = sphereAt(centre, size, q * math::angleAxis(rollDegrees, {0, 0, 1}));
        list.meshes.push_back(mark);
    };
    const float eyeX = 0.38f, eyeY = 0.18f;
    switch (expression_) {
    case 3: // knocked down: crossed-out eyes and a flat mouth
        for (float side : {-1.f, 1.f}) {
            addMark(unitBox(), at(side * eyeX, eyeY), Vec3(0.34f * R, 0.07f * R, 0.1f * R), 45.f);
            addMark(unitBox(), at(side * eyeX, eyeY), Vec3(0.34f * R, 0.07f * R, 0.1f * R), -45.f);
        }
        addMark(unitBox(), at(0, -0.4f), Vec3(0.4f * R, 0.06f * R, 0.1f * R), 0.f);
        break;
    case 2: // attacking: angry brows, narrowed eyes and a shouting mouth
        for (float side : {-1.f, 1.f}) {
            addMark(sphere, at(side * eyeX, eyeY), Vec3(0.11f * R, 0.08f * R, 0.06f * R), 0.f);
            addMark(unitBox(), at(side * eyeX, eyeY + 0.2f), Vec3(0.32f * R, 0.07f * R, 0.1f * R),
                    side * -25.f);
        }
        addMark(sphere, at(0, -0.38f), Vec3(0.2f * R, 0.15f * R, 0.06f * R), 0.f);
        break;
    default: // normal: round eyes and a small smile line
        for (float side : {-1.f, 1.f})
            addMark(sphere, at(side * eyeX, eyeY), Vec3(0.12f * R, 0.14f * R, 0.06f * R), 0.f);
        addMark(unitBox(), at(0, -0.36f), Vec3(0.32f * R, 0.06f * R, 0.1f * R), 0.f);
        break;
    }
}

} // namespace engine
