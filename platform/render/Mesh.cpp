#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using math::kPi;

// Below this many pixels of rounding a rounded box is drawn with its coarser copy.
constexpr float kCoarseRoundingPixels = 10.f;

// Adds a grid of (columns+1) x (rows+1) vertices joined into quads; vertex(i, j) gives each one.
template <class F> void addGrid(Mesh& m, int columns, int rows, F vertex) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            m.vertices.push_back(vertex(i, j));
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            std::uint32_t a = base + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
            std::uint32_t b = a + 1, c = a + stride, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
}

// Point on a unit sphere; v runs from the south pole (0) to the north pole (1).
Vec3 spherePoint(float u, float v) {
    float theta = u * 2 * kPi, phi = (v - 0.5f) * kPi;
    return {std::cos(phi) * std::sin(theta), std::sin(phi), std::cos(phi) * std::cos(theta)};
}

// The faces of a box come out as six grids so each face keeps its own normal.
void addBoxFace(Mesh& m, Vec3 normal, Vec3 u, Vec3 v, Vec3 half) {
    addGrid(m, 1, 1, [&](int i, int j) {
        Vec3 p = normal * glm::dot(half, glm::abs(normal)) +
                 u * ((float(i) * 2.f - 1.f) * glm::dot(half, glm::abs(u))) +
                 v * ((float(j) * 2.f - 1.f) * glm::dot(half, glm::abs(v)));
        return MeshVertex{p, normal, {float(i), float(j)}};
    });
}

// Splits a rounded box's triangles into those on its rounded edges and corners (their corners
// sit on the spheres of box corners that differ in at most one axis) and those across the flat
// part of each face (their corners differ in the two other axes).
void splitOutline(Mesh& box, float radius) {
    box.outlineRim = std::make_shared<Mesh>();
    box.outlineRim->vertices = box.vertices;
    for (auto& face : box.outlineFaces) {
        face = std::make_shared<Mesh>();
        face->vertices = box.vertices;
    }
    auto core = [&](std::uint32_t i) { return box.vertices[i].position - box.vertices[i].normal * radius; };
    for (std::size_t t = 0; t + 2 < box.indices.size(); t += 3) {
        const std::uint32_t* corner = &box.indices[t];
        const Vec3 a = core(corner[0]), b = core(corner[1]), c = core(corner[2]);
        const Vec3 spread = glm::max(glm::max(glm::abs(a - b), glm::abs(b - c)), glm::abs(a - c));
        const int axes = (spread.x > 1e-4f) + (spread.y > 1e-4f) + (spread.z > 1e-4f);
        Mesh* to = box.outlineRim.get();
        if (axes >= 2) {
            const int axis = spread.x <= 1e-4f ? 0 : (spread.y <= 1e-4f ? 1 : 2);
            const float side = box.vertices[corner[0]].normal[axis] + box.vertices[corner[1]].normal[axis] +
                               box.vertices[corner[2]].normal[axis];
            to = box.outlineFaces[axis * 2 + (side < 0.f ? 1 : 0)].get();
        }
        to->indices.insert(to->indices.end(), corner, corner + 3);
    }
}

// A rounded box from a sphere grid whose vertices are pushed out to the inner box: every point is
// the nearest point of the inner box plus radius along the sphere normal. `keep` picks which of
// the full grid's columns and rings are used (the coarser copy leaves out some inside corners).
template <class Keep>
std::shared_ptr<Mesh> roundedBoxGrid(Vec3 size, float radius, int cornerSegments, Keep keep) {
    Vec3 inner = glm::max(size * 0.5f - Vec3(radius), Vec3(0.f));
    const int n = std::max(cornerSegments, 1) * 4;
    std::vector<int> lines;
    for (int i = 0; i <= n; ++i)
        if (keep(i, n)) lines.push_back(i);
    const int count = static_cast<int>(lines.size()) - 1;
    auto m = std::make_shared<Mesh>();
    addGrid(*m, count, count, [&](int i, int j) {
        float u = float(lines[i]) / float(n), v = float(lines[j]) / float(n);
        Vec3 dir = spherePoint(u, v);
        // Components that are zero up to rounding (the poles) must not pick a corner at random.
        auto side = [](float c) { return c > 1e-4f ? 1.f : (c < -1e-4f ? -1.f : 0.f); };
        Vec3 core = Vec3(side(dir.x), side(dir.y), side(dir.z)) * inner;
        return MeshVertex{core + dir * radius, dir, {u, v}};
    });
    if (radius > 0.f) splitOutline(*m, radius);
    m->boxHalfSize = inner + Vec3(std::max(radius, 0.f));
    m->boxRounding = std::max(radius, 0.f);
    return m;
}

} // namespace

float Mesh::boundingRadius() const {
    refreshBounds();
    return bound_;
}

Vec3 Mesh::boundingHalfSize() const {
    refreshBounds();
    return boundBox_;
}

void Mesh::refreshBounds() const {
    if (boundVersion_ == version_) return;
    float farthest = 0;
    boundBox_ = Vec3(0.f);
    for (const MeshVertex& v : vertices) {
        farthest = std::max(farthest, glm::dot(v.position, v.position));
        boundBox_ = glm::max(boundBox_, glm::abs(v.position));
    }
    bound_ = std::sqrt(farthest);
    boundVersion_ = version_;
}

const Mesh& Mesh::outlineWith(unsigned faces) const {
    faces &= 63u;
    if (!outlineRim) return *this;
    if (faces == 0) return *outlineRim;
    std::shared_ptr<Mesh>& made = outlineWith_[faces];
    if (!made) {
        made = std::make_shared<Mesh>(); // a fresh mesh: a copy would share the rim's GPU buffers
        made->vertices = outlineRim->vertices;
        made->indices = outlineRim->indices;
        for (int f = 0; f < 6; ++f)
            if (faces & (1u << f) && outlineFaces[f])
                made->indices.insert(made->indices.end(), outlineFaces[f]->indices.begin(),
                                     outlineFaces[f]->indices.end());
    }
    return *made;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    addGrid(*m, segments, rings, [&](int i, int j) {
        float u = float(i) / float(segments), v = float(j) / float(rings);
        Vec3 n = spherePoint(u, v);
        return MeshVertex{n * radius, n, {u, v}};
    });
    return m;
}

std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    // cross(u, v) = normal: every face then winds counter-clockwise seen from outside.
    addBoxFace(*m, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, h);
    addBoxFace(*m, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, h);
    addBoxFace(*m, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, h);
    addBoxFace(*m, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, h);
    addBoxFace(*m, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, h);
    addBoxFace(*m, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}, h);
    m->boxHalfSize = h;
    return m;
}

std::shared_ptr<Mesh> Mesh::roundedBox(Vec3 size, float radius, int cornerSegments) {
    auto m = roundedBoxGrid(size, radius, cornerSegments, [](int, int) { return true; });
    if (cornerSegments < 4 || m->boxRounding <= 0.f) return m;
    // Where the rounding is small on screen, a copy with each corner's quarter circle in one
    // segment between the columns and rings next to the faces: the faces keep their vertices
    // (and so their shading), a corner's outline moves by 7.6 % of its radius, which stays under
    // three quarters of a pixel below 10 pixels of rounding.
    const int step = cornerSegments;
    m->coarser = roundedBoxGrid(size, radius, cornerSegments, [step](int i, int n) {
        const int inQuarter = i % step;
        return i == n || inQuarter == 0 || inQuarter == 1 || inQuarter == step - 1;
    });
    m->coarserBelowPixels = kCoarseRoundingPixels * m->boundingRadius() / m->boxRounding;
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    addGrid(*m, segments, 1, [&](int i, int j) {
        float a = float(i) / float(segments) * 2 * kPi;
        Vec3 n{std::sin(a), 0, std::cos(a)};
        return MeshVertex{n * radius + Vec3(0, j ? h : -h, 0), n, {float(i) / float(segments), float(j)}};
    });
    for (int top = 0; top < 2; ++top) {
        const auto centre = static_cast<std::uint32_t>(m->vertices.size());
        Vec3 n{0, top ? 1.f : -1.f, 0};
        m->vertices.push_back({n * h, n, {0.5f, 0.5f}});
        for (int i = 0; i <= segments; ++i) {
            float a = float(i) / float(segments) * 2 * kPi;
            m->vertices.push_back({Vec3(std::sin(a) * radius, n.y * h, std::cos(a) * radius),
                                   n,
                                   {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
        }
        for (int i = 0; i < segments; ++i) {
            auto a = centre + 1 + static_cast<std::uint32_t>(i);
            if (top)
                m->indices.insert(m->indices.end(), {centre, a + 1, a});
            else
                m->indices.insert(m->indices.end(), {centre, a, a + 1});
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    rings = std::max(rings, 1) * 2;
    float half = std::max(height * 0.5f - radius, 0.f);
    // One sphere split at the equator, the upper half lifted and the lower half lowered.
    addGrid(*m, segments, rings + 1, [&](int i, int j) {
        int ring = j <= rings / 2 ? j : j - 1;
        float u = float(i) / float(segments), v = float(ring) / float(rings);
        Vec3 n = spherePoint(u, v);
        float lift = j <= rings / 2 ? -half : half;
        return MeshVertex{n * radius + Vec3(0, lift, 0), n, {u, float(j) / float(rings + 1)}};
    });
    return m;
}

std::shared_ptr<Mesh> Mesh::plane(float size) {
    auto m = std::make_shared<Mesh>();
    addBoxFace(*m, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, Vec3(size * 0.5f, 0, size * 0.5f));
    return m;
}

const std::shared_ptr<Mesh>& Mesh::unitSphere() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto m = sphere(1.f, 12, 8);
        m->outlineProxy = sphere(1.f, 8, 6);
        m->coarser = sphere(1.f, 8, 6);
        m->coarser->outlineProxy = sphere(1.f, 6, 4);
        m->coarserBelowPixels = 12.f;
        m->drawnAsBall = true;
        return m;
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& Mesh::unitSphereFine() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto m = sphere(1.f, 18, 12);
        m->outlineProxy = sphere(1.f, 12, 8);
        m->drawnAsBall = true;
        return m;
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& Mesh::unitCylinder() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto m = std::make_shared<Mesh>();
        const int segments = 12;
        addGrid(*m, segments, 1, [&](int i, int j) {
            float a = float(i) / float(segments) * 2 * kPi;
            Vec3 n{std::sin(a), 0, std::cos(a)};
            return MeshVertex{n + Vec3(0, float(j), 0), n, {float(i) / float(segments), float(j)}};
        });
        return m;
    }();
    return mesh;
}

} // namespace engine
