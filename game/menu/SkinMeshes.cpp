/*
 * Builds the meshes of skins from code: solids for heads and accessories, and faces made of
 * flattened marks on the front of a head. shape() either asks Mesh for a solid of the wanted size
 * or stretches a unit one with scaled(). face() looks up a style, a function that places dots and
 * bars on a FacePainter, and then takes the finished mesh from the painter. Styles work in
 * fractions of the head; the painter turns these into head units and finds the surface depth, so
 * one style serves heads of different shapes and sizes.
 */
#include "game/menu/SkinMeshes.h"

#include "platform/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace skinmesh {
namespace {

using engine::Mat4;
using engine::Mesh;
using engine::Vec3;

// Scales a mesh in place; normals follow the inverse scale.
std::shared_ptr<Mesh> scaled(std::shared_ptr<Mesh> mesh, Vec3 s) {
    for (auto& v : mesh->vertices) {
        v.position *= s;
        // Dividing by the scale keeps normals at right angles to the stretched surface: with s =
        // (2, 1, 1), a normal (0.71, 0.71, 0) becomes about (0.45, 0.89, 0), leaning away from the
        // stretched axis. No component of s may be zero.
        v.normal = glm::normalize(v.normal / s);
    }
    mesh->markChanged();
    return mesh;
}

// A cone along Y, base of diameter 1 at y = -0.5, tip at y = 0.5, with a closed base.
std::shared_ptr<Mesh> unitCone(int segments = 24) {
    // Each segment gets six vertices of its own, 144 for 24 segments, because side and base need
    // different normals along the rim, and the tip needs one normal per segment.
    auto mesh = std::make_shared<Mesh>();
    // The side runs from (0.5, -0.5) to (0, 0.5), direction (-0.5, 1); the normal (1, 0.5) is
    // perpendicular to it, so 0.5 is the upward part of every side normal.
    const float slope = 0.5f; // base radius over height
    for (int i = 0; i < segments; ++i) {
        float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        float am = (a0 + a1) * 0.5f;
        Vec3 p0{0.5f * std::sin(a0), -0.5f, 0.5f * std::cos(a0)},
            p1{0.5f * std::sin(a1), -0.5f, 0.5f * std::cos(a1)};
        auto side = [&](float a) { return glm::normalize(Vec3(std::sin(a), slope, std::cos(a))); };
        auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back({p0, side(a0), {0, 0}});
        mesh->vertices.push_back({p1, side(a1), {1, 0}});
        mesh->vertices.push_back({{0, 0.5f, 0}, side(am), {0.5f, 1}});
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
        // The base triangle goes rim, centre, rim, the reverse turn of the side triangle, so that
        // it is counterclockwise when seen from below and faces down.
        base = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back({p0, {0, -1, 0}, {0, 0}});
        mesh->vertices.push_back({{0, -0.5f, 0}, {0, -1, 0}, {0.5f, 0.5f}});
        mesh->vertices.push_back({p1, {0, -1, 0}, {1, 0}});
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
    }
    return mesh;
}

// Appends `part` transformed by `model` to `out`.
void append(Mesh& out, const Mesh& part, const Mat4& model) {
    // Taken before any vertex is added, since the part's indices count from its own first vertex.
    // `part` must not be `out` itself: the loops would walk the vectors they grow.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    // Marks are squashed unevenly, so normals need the inverse transpose; `model` must therefore
    // be invertible, with no zero scale.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    for (const auto& v : part.vertices)
        out.vertices.push_back(
            {Vec3(model * glm::vec4(v.position, 1)), glm::normalize(normalMatrix * v.normal), v.uv});
    for (std::uint32_t i : part.indices)
        out.indices.push_back(base + i);
}

// Draws face features onto the front of a head. Feature positions are in fractions of the
// head's half width and half height; sizes in fractions of the smaller of the two.
class FacePainter {
  public:
    FacePainter(std::string headShape, Vec3 headSize, float slotOffset)
        : shape_(std::move(headShape)), half_(headSize * 0.5f), slot_(slotOffset),
          unit_(std::min(half_.x, half_.y)) {}

    // A flattened round mark (eye, mouth) at (u, v), `w` x `h` across, rolled by `roll` degrees.
    void dot(float u, float v, float w, float h, float roll = 0) { mark(sphere(), u, v, w, h, roll); }
    // A straight stroke (brow, mouth line, cross) at (u, v).
    void bar(float u, float v, float w, float h, float roll = 0) { mark(box(), u, v, w, h, roll); }
    // Moves the mesh out and leaves the painter without one, so call it once, after the last mark.
    std::shared_ptr<Mesh> take() {
        mesh_->markChanged();
        return std::move(mesh_);
    }

  private:
    // Built on first use and shared by all painters; append() copies from it and never changes it.
    static const Mesh& sphere() {
        static const auto m = Mesh::sphere(0.5f, 16, 10);
        return *m;
    }
    static const Mesh& box() {
        static const auto m = Mesh::box(Vec3(1));
        return *m;
    }
    // Depth of the head's front surface at (x, y) in head units, from its centre.
    float front(float x, float y) const {
        if (shape_ == "box" || shape_ == "roundedBox") return half_.z;
        // From here on the position is in fractions of the half size. On an ellipsoid, (0.38, 0.2)
        // gives sqrt(1 - 0.144 - 0.04), about 0.90 of the half depth. The clamps to 0 keep a mark
        // outside the outline from taking the root of a negative number.
        float nx = x / half_.x, ny = y / half_.y;
        if (shape_ == "cylinder") return half_.z * std::sqrt(std::max(0.f, 1 - nx * nx));
        if (shape_ == "capsule") {
            // How far y reaches into the round cap, in cap radii. With half sizes 0.2 wide and 0.3
            // high the straight part ends at 0.1, so y = 0.2 gives 0.5; on the straight part it is
            // 0.
            float capY = std::max(0.f, std::abs(y) - (half_.y - half_.x)) / half_.x;
            return half_.z * std::sqrt(std::max(0.f, 1 - nx * nx - capY * capY));
        }
        return half_.z * std::sqrt(std::max(0.f, 1 - nx * nx - ny * ny));
    }
    // Places a unit mesh centred on the head's surface, so half its thickness sinks in. The whole
    // mark takes the depth of its centre, so a wide bar stays straight on a curved head. Scale
    // acts first, then roll, then the move: width and height follow the mark's own axes, and a
    // positive roll turns it counterclockwise as seen from the front.
    void mark(const Mesh& part, float u, float v, float w, float h, float roll) {
        float x = u * half_.x, y = v * half_.y;
        float depth = 0.25f * unit_;
        // The mesh hangs on a slot already `slot_` in front of the head's centre, so that distance
        // comes off the depth.
        Vec3 centre{x, y, front(x, y) - slot_};
        Mat4 m = glm::translate(Mat4(1), centre) * glm::rotate(Mat4(1), glm::radians(roll), Vec3(0, 0, 1)) *
                 glm::scale(Mat4(1), Vec3(w * unit_, h * unit_, depth));
        append(*mesh_, part, m);
    }

    std::string shape_;
    Vec3 half_;
    float slot_;
    // Computed from half_ in the constructor, so it must stay declared after it: members are
    // initialised in order of declaration.
    float unit_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

using FaceStyle = std::function<void(FacePainter&)>;

// Positive u is to the right as seen from the front and positive v is up. Loops over s = -1 and 1
// draw mirrored pairs; multiplying the roll by s mirrors the tilt too.
const std::map<std::string, FaceStyle>& faceStyles() {
    static const std::map<std::string, FaceStyle> styles = {
        {"round",
         [](FacePainter& p) {
             for (float s : {-1.f, 1.f})
                 p.dot(s * 0.38f, 0.2f, 0.24f, 0.3f);
             p.bar(0, -0.38f, 0.34f, 0.07f);
         }},
        {"happy",
         [](FacePainter& p) {
             for (float s : {-1.f, 1.f}) {
                 // Opposite rolls make the two strokes meet at the top, an arch for each eye.
                 p.bar(s * 0.38f - 0.07f, 0.22f, 0.2f, 0.07f, 35);
                 p.bar(s * 0.38f + 0.07f, 0.22f, 0.2f, 0.07f, -35);
             }
             p.dot(0, -0.35f, 0.46f, 0.26f);
         }},
        {"wink",
         [](FacePainter& p) {
             p.dot(-0.38f, 0.2f, 0.24f, 0.3f);
             p.bar(0.38f, 0.2f, 0.3f, 0.07f);
             p.bar(0.05f, -0.36f, 0.36f, 0.07f, 12);
         }},
        {"surprised",
         [](FacePainter& p) {
             for (float s : {-1.f, 1.f})
                 p.dot(s * 0.38f, 0.22f, 0.3f, 0.36f);
             p.dot(0, -0.4f, 0.24f, 0.28f);
         }},
        {"shades",
         [](FacePainter& p) {
             for (float s : {-1.f, 1.f})
                 p.bar(s * 0.36f, 0.2f, 0.5f, 0.3f);
             // The lenses reach inwards to 0.11 on either side when the head is as wide as high;
             // this bar closes the gap.
             p.bar(0, 0.27f, 0.9f, 0.07f);
             p.bar(0.1f, -0.38f, 0.3f, 0.07f, 15);
         }},
        {"cyclops",
         [](FacePainter& p) {
             p.dot(0, 0.18f, 0.5f, 0.5f);
             p.bar(0, -0.42f, 0.46f, 0.08f);
         }},
        {"visor", [](FacePainter& p) { p.bar(0, 0.15f, 1.3f, 0.22f); }},
        {"mustache",
         [](FacePainter& p) {
             for (float s : {-1.f, 1.f}) {
                 p.dot(s * 0.36f, 0.25f, 0.2f, 0.26f);
                 // The roll is negative on the right and positive on the left, so the outer ends
                 // droop.
                 p.dot(s * 0.2f, -0.25f, 0.42f, 0.18f, s * -18);
             }
         }},
        {"grin",
         [](FacePainter& p) {
             for (float s : {-1.f, 1.f})
                 p.dot(s * 0.36f, 0.24f, 0.18f, 0.18f);
             p.bar(0, -0.38f, 0.5f, 0.08f);
             for (float s : {-1.f, 1.f})
                 p.bar(s * 0.3f, -0.31f, 0.16f, 0.08f, s * 40);
         }},
        {"angry",
         [](FacePainter& p) {
             for (float s : {-1.f, 1.f}) {
                 p.dot(s * 0.38f, 0.18f, 0.22f, 0.16f);
                 // The outer ends go up and the inner ends down, which gives a frown.
                 p.bar(s * 0.36f, 0.42f, 0.36f, 0.08f, s * 25);
             }
             p.dot(0, -0.38f, 0.4f, 0.3f);
         }},
        {"shout",
         [](FacePainter& p) {
             for (float s : {-1.f, 1.f})
                 p.bar(s * 0.38f, 0.2f, 0.3f, 0.09f, s * 15);
             p.dot(0, -0.36f, 0.5f, 0.42f);
         }},
        {"fierce",
         [](FacePainter& p) {
             for (float s : {-1.f, 1.f})
                 p.bar(s * 0.36f, 0.22f, 0.34f, 0.12f, s * 30);
             p.bar(0, -0.38f, 0.5f, 0.12f);
         }},
        {"ko",
         [](FacePainter& p) {
             for (float s : {-1.f, 1.f}) {
                 p.bar(s * 0.38f, 0.2f, 0.34f, 0.07f, 45);
                 p.bar(s * 0.38f, 0.2f, 0.34f, 0.07f, -45);
             }
             p.bar(0, -0.4f, 0.4f, 0.06f);
         }},
        {"dizzy",
         [](FacePainter& p) {
             for (float s : {-1.f, 1.f}) {
                 p.dot(s * 0.38f, 0.2f, 0.3f, 0.3f);
                 p.bar(s * 0.38f, 0.2f, 0.34f, 0.06f, s * 30);
             }
             p.dot(0.05f, -0.4f, 0.3f, 0.12f, 10);
         }},
    };
    return styles;
}

} // namespace

const std::vector<std::string>& shapeNames() {
    static const std::vector<std::string> names{"sphere", "box", "roundedBox", "cylinder", "capsule", "cone"};
    return names;
}

bool isHeadShape(const std::string& s) {
    // front() has no case for a cone and would take its depth as that of an ellipsoid.
    return s != "cone" && std::ranges::find(shapeNames(), s) != shapeNames().end();
}

// An unknown name gives a sphere. The two boxes are made at full size, since stretching a rounded
// box would distort its corners.
std::shared_ptr<Mesh> shape(const std::string& s, Vec3 size) {
    if (s == "box") return Mesh::box(size);
    if (s == "roundedBox") return Mesh::roundedBox(size, 0.22f * std::min({size.x, size.y, size.z}));
    if (s == "cylinder") return scaled(Mesh::cylinder(0.5f, 1.f), size);
    if (s == "capsule") {
        // Keep the caps round: radius from the width, the height as given.
        float r = 0.5f * std::min(size.x, size.z);
        // Size (0.2, 0.5, 0.4) gives r = 0.1 and a scale of (1, 1, 2). The height passed is at
        // least 2r, so (0.4, 0.2, 0.4) asks for 0.4. Width and depth must not be zero.
        return scaled(Mesh::capsule(r, std::max(size.y, 2 * r)), Vec3(size.x / (2 * r), 1, size.z / (2 * r)));
    }
    if (s == "cone") return scaled(unitCone(), size);
    return scaled(Mesh::sphere(0.5f), size);
}

const std::vector<std::string>& faceNames() {
    // Taken from the style table, so a new style appears here by itself; the map's order makes the
    // list alphabetical.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, style] : faceStyles())
            n.push_back(name);
        return n;
    }();
    return names;
}

// Pass the same shape and size as for the head mesh, or the marks will float above it or sink into
// it.
std::shared_ptr<Mesh> face(const std::string& style, const std::string& headShape, Vec3 headSize,
                           float slotOffset) {
    FacePainter painter(headShape, headSize, slotOffset);
    // An unknown style falls back to "round", so that entry must stay in the table: at() throws
    // without it.
    auto it = faceStyles().find(style);
    (it != faceStyles().end() ? it->second : faceStyles().at("round"))(painter);
    return painter.take();
}

} // namespace skinmesh
