#pragma once
// A static triangle mesh (arenas, platforms). Vertices are in the object's local space; every
// three indices make a triangle. It never moves with a dynamic body: on one it is reported and
// left out of the simulation.
#include "platform/physics/Collider.h"

#include <memory>
#include <vector>

namespace engine {

class MeshCollider : public Cloneable<MeshCollider, Collider> {
  public:
    MeshCollider();
    MeshCollider(const MeshCollider& other);
    ~MeshCollider() override;

    // Sets the triangles; indices outside the vertex list and degenerate triangles are dropped
    // with a warning.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  protected:
    btCollisionShape* createShape(Vec3 scale) const override;
    bool staticOnly() const override { return true; }

  private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
