#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

using engine::Mesh;
using engine::Vec3;

namespace {

// Every triangle of a procedural shape must wind the same way seen from outside, or back-face
// culling drops it and the outline pass shows through the hole. In the renderer's left-handed
// frame "counter-clockwise from outside" means cross(b - a, c - a) points inwards.
TEST(MeshTest, ProceduralShapesWindOutwardAndStayClosedToTheirSize) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 halfExtent;
    };
    const Case cases[] = {
        {"sphere", Mesh::sphere(0.5f), Vec3(0.5f)},
        {"box", Mesh::box({1, 2, 3}), Vec3(0.5f, 1, 1.5f)},
        {"rounded box", Mesh::roundedBox({1, 0.5f, 0.8f}, 0.1f, 2), Vec3(0.5f, 0.25f, 0.4f)},
        {"cylinder", Mesh::cylinder(0.5f, 2.f), Vec3(0.5f, 1, 0.5f)},
        {"capsule", Mesh::capsule(0.3f, 1.2f), Vec3(0.3f, 0.6f, 0.3f)},
        {"plane", Mesh::plane(4.f), Vec3(2, 0, 2)},
        {"unit sphere", Mesh::unitSphere(), Vec3(1.f)},
        {"unit sphere outline", Mesh::unitSphere()->outlineProxy, Vec3(1.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int wrong = 0, faces = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& d = m.vertices[m.indices[i + 2]];
            Vec3 geometric = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(geometric) < 1e-6f) continue; // collapsed at the poles of a sphere
            ++faces;
            if (glm::dot(geometric, a.normal + b.normal + d.normal) >= 0) ++wrong;
        }
        EXPECT_GT(faces, 0);
        EXPECT_EQ(wrong, 0) << "of " << faces << " triangles";
        Vec3 most{0.f};
        for (const auto& v : m.vertices)
            most = glm::max(most, glm::abs(v.position));
        EXPECT_NEAR(most.x, c.halfExtent.x, 1e-4f);
        EXPECT_NEAR(most.y, c.halfExtent.y, 1e-4f);
        EXPECT_NEAR(most.z, c.halfExtent.z, 1e-4f);
    }
}

} // namespace
