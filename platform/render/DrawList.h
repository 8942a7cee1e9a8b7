#pragma once
// What the scene hands the renderer for one camera each frame: solid meshes with their material
// values, and camera-facing effect triangles (lines, trails, particles, shadows). Components fill
// it through Drawable::submit; it holds no GPU state, so it is built the same way headless.
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <vector>

namespace engine {

struct MeshDraw {
    const Mesh* mesh = nullptr;
    Mat4 model{1.f};
    ShaderKind shader = ShaderKind::Toon;
    Color color;
    Color outlineColor{0, 0, 0, 1};
    float outline = 0; // world units; 0 draws no outline
    int stencil = 0;
    const Texture* texture = nullptr;
};

// Effect vertices: uv below 0 draws flat, uv in [0, 1] draws a soft round spot (particles, shadows).
struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

class DrawList {
  public:
    std::vector<MeshDraw> meshes;
    std::vector<EffectVertex> effects; // triangles
    Vec3 cameraPosition{0.f};
    Vec3 cameraForward{0, 0, 1};
    Vec3 cameraUp{0, 1, 0};

    void clear();
    // A mesh drawn with a material's values.
    void addMesh(const Mesh& mesh, const Mat4& model, const Material& material);
    // A ribbon through `points` facing the camera; width and colour run from the first to the last.
    void addRibbon(const std::vector<Vec3>& points, float startWidth, float endWidth, Color startColor,
                   Color endColor);
    // A soft round spot facing the camera (particles).
    void addBillboard(Vec3 centre, float size, Color color);
    // A soft round spot lying on a horizontal plane (blob shadows).
    void addGroundSpot(Vec3 centre, float radius, Color color);
};

// A component that draws something. The renderer asks every enabled one of an active object.
class Drawable : public Component {
  public:
    virtual void submit(DrawList& list) const = 0;
};

} // namespace engine
