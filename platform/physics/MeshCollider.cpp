/*
 * Filters a triangle list and builds a static Bullet mesh from it. setMesh() does all the
 * checking, so createShape() can index the vertices directly. The scale is multiplied into the
 * vertices of each new shape, while the stored ones stay in local space.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace engine {

namespace {
// The triangle mesh shape keeps its triangles alive with it.
struct OwnedMeshShape : btBvhTriangleMeshShape {
    std::unique_ptr<btTriangleMesh> mesh;
    // The base is initialized before the member, so m.get() is read while m still owns the mesh;
    // Bullet keeps only that pointer.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : btBvhTriangleMeshShape(m.get(), true), mesh(std::move(m)) {}
};
} // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::MeshCollider(const MeshCollider& other) = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    std::vector<int> kept;
    kept.reserve(indices.size());
    int dropped = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool ok = true;
        for (std::size_t k = 0; k < 3; ++k) {
            int index = indices[i + k];
            if (index < 0 || index >= static_cast<int>(vertices.size()) ||
                !math::isFinite(vertices[std::size_t(index)]))
                ok = false;
        }
        // Corners are read only after their indices have passed the range check.
        if (ok) {
            Vec3 a = vertices[std::size_t(indices[i])], b = vertices[std::size_t(indices[i + 1])],
                 c = vertices[std::size_t(indices[i + 2])];
            // The cross product's length is twice the triangle's area, so repeated or collinear
            // corners come out near zero.
            ok = glm::length(glm::cross(b - a, c - a)) > 1e-12f;
        }
        if (ok)
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        else
            ++dropped;
    }
    // Leftover indices count as one dropped triangle: 7 indices give two triangles and one drop.
    if (indices.size() % 3 != 0) ++dropped;
    if (dropped > 0)
        log::warning(gameObject().name() + ": mesh collider dropped " + std::to_string(dropped) +
                     " bad triangle(s) (index out of range, non-finite or degenerate)");
    // Unused vertices stay in the list, because removing them would shift the kept indices.
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    shapeChanged();
}

btCollisionShape* MeshCollider::createShape(Vec3 scale) const {
    // An empty shape stands in when no triangle was set or kept, so the caller still gets a shape
    // to own.
    if (indices_.empty()) return new btEmptyShape();
    auto mesh = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        auto v = [&](std::size_t k) {
            return physics_detail::bt(vertices_[std::size_t(indices_[i + k])] * scale);
        };
        mesh->addTriangle(v(0), v(1), v(2));
    }
    return new OwnedMeshShape(std::move(mesh));
}

} // namespace engine
