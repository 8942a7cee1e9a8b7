#pragma once
// Triangle meshes: positions, normals and texture coordinates with an index list. The procedural
// shapes are built here; authored meshes are filled in by whoever makes them. The renderer
// uploads a mesh to the GPU the first time it draws it and again after markChanged().
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

class Mesh {
  public:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; // three per triangle, counter-clockwise seen from outside

    // A coarser copy of the shape the outline pass may draw instead (its silhouette is thin and
    // dark, so fewer vertices do); null draws the mesh itself.
    std::shared_ptr<Mesh> outlineProxy;
    // A rounded box's outline hull split in two: its rounded edges and corners, and the flat part
    // of each face (+x, -x, +y, -y, +z, -z). A flat face turned away from the eye lies behind the
    // box itself wherever the lines of sight cross it steeply, so the outline pass may leave it
    // out; the flat faces cover the box's whole area on screen, and a software rasteriser pays
    // for every pixel of it.
    std::shared_ptr<Mesh> outlineRim;
    std::shared_ptr<Mesh> outlineFaces[6];
    // The rim with the flat faces in `faces` (bit i for outlineFaces[i]) as one mesh, made the
    // first time it is asked for, so that one draw sends it.
    const Mesh& outlineWith(unsigned faces) const;
    // A box (rounded with `boxRounding`) of half size `boxHalfSize` around the origin; zero for
    // other shapes. The renderer leaves out draws that lie wholly behind a big box's face.
    Vec3 boxHalfSize{0.f};
    float boxRounding = 0;
    // A coarser copy drawn instead where the shape is small on screen: when its bounding radius
    // covers fewer than `coarserBelowPixels` pixels (tiny triangles are what a software
    // rasteriser spends its time on, and at that size the facets do not show).
    std::shared_ptr<Mesh> coarser;
    float coarserBelowPixels = 0;
    // A sphere around the origin of radius 1: where it is scaled the same along every axis the
    // renderer may draw it as a ball (a quad whose pixels find the round surface) instead.
    bool drawnAsBall = false;

    // Call after editing vertices or indices so the GPU copy is refreshed.
    void markChanged() { ++version_; }
    std::uint64_t version() const { return version_; }
    // The distance of the farthest vertex from the origin (the renderer skips draws whose sphere
    // of this radius lies outside the view).
    float boundingRadius() const;
    // The half size of the box round the origin that holds every vertex.
    Vec3 boundingHalfSize() const;
    // Slot the renderer keeps its GPU buffers in (opaque to everyone else).
    std::shared_ptr<void>& gpuHandle() const { return gpu_; }

    // Procedural shapes, centred on the origin unless said otherwise.
    // Sphere of `radius`.
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Box of `size`.
    static std::shared_ptr<Mesh> box(Vec3 size = Vec3(1.f));
    // Box of `size` whose edges are rounded with `radius`.
    static std::shared_ptr<Mesh> roundedBox(Vec3 size, float radius, int cornerSegments = 4);
    // Cylinder along Y of `radius` and `height`, capped.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
    // Capsule along Y: total `height` including the two half-sphere caps of `radius`.
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.f, int segments = 24,
                                         int rings = 8);
    // Flat square in the XZ plane facing up.
    static std::shared_ptr<Mesh> plane(float size = 10.f);
    // Shared unit shapes for code that scales them per draw (stick figures, particles).
    // Few vertices: a software renderer shades vertices on the CPU, and joints are small on screen.
    static const std::shared_ptr<Mesh>& unitSphere();     // radius 1
    static const std::shared_ptr<Mesh>& unitSphereFine(); // radius 1, for big round parts (heads)
    static const std::shared_ptr<Mesh>& unitCylinder();   // radius 1, from y = 0 to y = 1, open ends

  private:
    std::uint64_t version_ = 1;
    mutable std::uint64_t boundVersion_ = 0;
    mutable float bound_ = 0;
    mutable Vec3 boundBox_{0.f};
    void refreshBounds() const;
    mutable std::shared_ptr<void> gpu_;
    mutable std::shared_ptr<Mesh> outlineWith_[64];
};

} // namespace engine
