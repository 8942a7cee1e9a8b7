/*
 * Flattens draw requests into two arrays: a mesh becomes one record of resolved material values,
 * an effect becomes loose triangles. Ribbons and billboards are turned to the camera as they are
 * added, so the camera fields must be set first; clear leaves those fields alone.
 */
#include "platform/render/DrawList.h"

#include <cmath>

namespace engine {

void DrawList::clear() {
    meshes.clear();
    effects.clear();
}

void DrawList::addMesh(const Mesh& mesh, const Mat4& model, const Material& material) {
    MeshDraw d;
    d.mesh = &mesh;
    d.model = model;
    d.shader = material.shader();
    d.color = material.color();
    d.outlineColor =
        material.hasProperty("_OutlineColor") ? material.getColor("_OutlineColor") : Color{0, 0, 0, 1};
    // _OutWidth counts hundredths of a world unit: 2 becomes 0.02.
    d.outline = material.shader() == ShaderKind::Toon ? material.getFloat("_OutWidth") * 0.01f : 0.f;
    d.stencil = material.getInt("_Stencil");
    // Only a raw pointer is kept, so the texture must outlive the list's use, as must the mesh.
    d.texture = material.getTexture("_MainTex").get();
    meshes.push_back(d);
}

void DrawList::addRibbon(const std::vector<Vec3>& points, float startWidth, float endWidth, Color startColor,
                         Color endColor) {
    const std::size_t n = points.size();
    if (n < 2) return;
    auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };
    std::vector<Vec3> left(n), right(n);
    std::vector<Color> colors(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Inner points take the direction between both neighbours, so adjoining segments share an
        // edge; the clamped indices make the end points use their single segment.
        Vec3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        Vec3 toCamera = cameraPosition - points[i];
        Vec3 side = glm::cross(tangent, toCamera);
        float len = glm::length(side);
        // The cross product vanishes when the line points at the camera or points coincide;
        // cameraUp then avoids a division by zero.
        side = len > 1e-6f ? side / len : cameraUp;
        // Runs by index, not length: the middle of three points gets 0.5 whatever the spacing.
        float t = float(i) / float(n - 1);
        float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
        left[i] = points[i] - side * half;
        right[i] = points[i] + side * half;
        colors[i] = mix(startColor, endColor, t);
    }
    const Vec2 flat{-1, -1};
    for (std::size_t i = 0; i + 1 < n; ++i) {
        EffectVertex a{left[i], flat, colors[i]}, b{right[i], flat, colors[i]};
        EffectVertex c{left[i + 1], flat, colors[i + 1]}, d{right[i + 1], flat, colors[i + 1]};
        effects.insert(effects.end(), {a, b, c, b, d, c});
    }
}

void DrawList::addBillboard(Vec3 centre, float size, Color color) {
    // cameraUp must be unit length and not parallel to cameraForward, or the normalize has no
    // valid result.
    Vec3 right = glm::normalize(glm::cross(cameraUp, cameraForward)) * (size * 0.5f);
    Vec3 up = cameraUp * (size * 0.5f);
    EffectVertex a{centre - right - up, {0, 0}, color}, b{centre + right - up, {1, 0}, color};
    EffectVertex c{centre - right + up, {0, 1}, color}, d{centre + right + up, {1, 1}, color};
    effects.insert(effects.end(), {a, b, c, b, d, c});
}

void DrawList::addGroundSpot(Vec3 centre, float radius, Color color) {
    // The radius is half the quad's side, unlike a billboard's size, which is the whole side.
    Vec3 x{radius, 0, 0}, z{0, 0, radius};
    EffectVertex a{centre - x - z, {0, 0}, color}, b{centre + x - z, {1, 0}, color};
    EffectVertex c{centre - x + z, {0, 1}, color}, d{centre + x + z, {1, 1}, color};
    effects.insert(effects.end(), {a, b, c, b, d, c});
}

} // namespace engine
