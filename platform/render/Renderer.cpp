#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/ShaderProgram.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include "platform/render/GlApi.h"
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace engine {
namespace {

// Meshes are drawn instanced: every instance brings its model and normal matrices, its colour
// and (outline width, mode). Mode 0 is toon lighting in three bands with a rim, 1 flat colour
// (unlit surfaces and outlines).
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec2 iParams;
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
flat out vec4 vColor;
flat out float vMode;
#ifdef BALL
// A ball: the quad's corners (x, y in -1..1) spread on the plane through the ball's centre that
// faces the eye, wide enough for the ball's outline on screen; the fragments find the surface.
flat out vec3 vCentre;
flat out float vRadius;
out vec3 vRay;
void main() {
    float r = length(iModel0.xyz) + iParams.x;
    vec3 c = (uView * vec4(iModel3.xyz, 1.0)).xyz;
    float d = length(c);
    vec3 dir = c / d;
    vec3 side = normalize(cross(abs(dir.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), dir));
    vec3 up = cross(dir, side);
    float reach = r * d * inversesqrt(max(d * d - r * r, 1e-6));
    vec3 p = c + (side * aPosition.x + up * aPosition.y) * reach;
    vCentre = c;
    vRadius = r;
    vRay = p;
    vNormal = vec3(0.0);
    vWorld = vec3(0.0);
    vUv = aUv;
    vColor = iColor;
    vMode = iParams.y;
    gl_Position = uProjection * vec4(p, 1.0);
}
#else
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vec4 world = model * vec4(aPosition, 1.0);
    world.xyz += n * iParams.x;
    vNormal = n;
    vWorld = world.xyz;
    vUv = aUv;
    vColor = iColor;
    vMode = iParams.y;
    gl_Position = uViewProjection * world;
}
#endif
)";

// The fragment stage is built in three variants (the software rasteriser shades every pixel on
// the CPU, so each pass gets only the work it needs): toon/unlit, the same with a texture, and
// the outline pass's flat colour.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
flat in vec4 vColor;
flat in float vMode;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uCameraPosition;
out vec4 fragColor;
#ifdef BALL
flat in vec3 vCentre;
flat in float vRadius;
in vec3 vRay;
uniform mat4 uProjection;
uniform mat3 uViewToWorld;
#endif
void main() {
#ifdef BALL
    // Where the line of sight meets the ball: its near side for the body, its far side for the
    // outline (as the back faces of a pushed-out hull would be).
    vec3 ray = normalize(vRay);
    float along = dot(ray, vCentre);
    float disc = along * along - dot(vCentre, vCentre) + vRadius * vRadius;
    if (disc < 0.0) discard;
#ifdef FLAT_ONLY
    vec3 hit = ray * (along + sqrt(disc));
#else
    vec3 hit = ray * (along - sqrt(disc));
#endif
    vec4 clip = uProjection * vec4(hit, 1.0);
    gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;
    vec3 normal = uViewToWorld * (hit - vCentre);
    vec3 toEye = uViewToWorld * -hit;
#else
    vec3 normal = vNormal;
    vec3 toEye = uCameraPosition - vWorld;
#endif
#ifdef FLAT_ONLY
    fragColor = vColor;
#else
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    if (vMode > 0.5) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(normal);
    float light = dot(n, -uLightDirection);
    float band = light > 0.45 ? 1.0 : (light > -0.1 ? 0.82 : 0.64);
    float edge = 1.0 - max(dot(n, normalize(toEye)), 0.0);
    edge *= edge;
    float rim = edge * edge * 0.3;
    fragColor = vec4(base.rgb * band * uLightColor + vec3(rim), base.a);
#endif
}
)";

const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uv below zero: flat; otherwise a soft round spot.
const char* kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (vUv.x >= 0.0) {
        float d = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.45, 1.0, d);
    }
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

// The sky: a gradient already in clip space, nothing to discard or blend.
const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// A shader of the game's own that does not build is a fault of the build: the game stops with
// the compiler's words.
GLuint linkProgram(const char* vertex, const char* fragment, const std::string& name,
                   const char* defines = "") {
    std::string error;
    const GLuint p = buildShaderProgram(vertex, fragment, defines, error);
    if (p) return p;
    const std::string text = "Shader program '" + name + "' failed to compile:\n" + error;
    log::error(text);
    std::fprintf(stderr, "tumblefist: %s\n", text.c_str());
    std::exit(1);
}

// GPU objects live in the slots of meshes and textures; their deleters only call GL while the
// renderer (and so its context) is alive.
bool g_alive = false;
unsigned g_generation = 0;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t version = 0;
    unsigned generation = 0;
    ~GpuMesh() {
        if (!g_alive || generation != g_generation) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

struct GpuTexture {
    GLuint texture = 0, depth = 0, framebuffer = 0;
    unsigned generation = 0;
    ~GpuTexture() {
        if (!g_alive || generation != g_generation) return;
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (depth) glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &texture);
    }
};

template <class T> T* slot(std::shared_ptr<void>& handle) {
    auto* gpu = static_cast<T*>(handle.get());
    if (gpu && gpu->generation != g_generation) {
        handle.reset();
        gpu = nullptr;
    }
    return gpu;
}

struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection, texture, lightDirection, lightColor, cameraPosition, view, projection, viewToWorld;
};

// The mesh shader's variants.
enum MeshVariant { kPlain, kTextured, kFlat, kBall, kBallFlat, kVariantCount };

// Per-instance values, in the order of the vertex attributes 3 to 11.
struct Instance {
    Mat4 model;
    glm::mat3 normalMatrix;
    Color color;
    float outline, mode;
};

// Consecutive instances of one mesh drawn with one call.
struct Batch {
    const MeshDraw* first; // mesh, stencil and texture of every instance in the batch
    std::size_t offset, count;
    float depth = 0; // the nearest instance centre's distance along the view
};

// A face of a big opaque box that the eye sees: what lies wholly behind it cannot show.
struct HidingFace {
    Vec3 centre, normal; // the flat part's centre and outward normal
    Vec3 u, v;           // unit directions along the flat part
    float halfU, halfV;  // its half extents along them
};

// Pixel rows of the viewport (from its bottom, lo included, hi not) that a draw is sent to.
struct RowRange {
    int lo = 0, hi = 0;
};

struct State {
    MeshProgram mesh[kVariantCount];
    int current = -1; // the variant in use while a camera draws
    GLuint effectProgram = 0, skyProgram = 0;
    GLint effectViewProjection = -1;
    GLuint effectVao = 0, effectVbo = 0;
    GLuint instanceVbo = 0;
    std::vector<Instance> instances;
    std::vector<Batch> bodyBatches, outlineBatches, transparentBatches;
    DrawList list;
    std::vector<MeshDraw> swapped; // this camera's draws that use a coarser mesh
    std::vector<HidingFace> hidingFaces;
    std::vector<RowRange> coveredRows; // per hiding face, worked out when first needed ({-1, -1} before)
    bool hiddenRowCuts = true;
    Renderer::Stats stats;
};

// Each engine's renderer: its GL objects (once init() has run) and the pass timing.
struct RendererSlot {
    State* state = nullptr;
    bool passTiming = false;
    std::chrono::steady_clock::time_point passStart;
    RendererSlot() = default;
    RendererSlot(const RendererSlot&) = delete;
    RendererSlot& operator=(const RendererSlot&) = delete;
    ~RendererSlot() { delete state; } // its GL objects went with the context, or in shutdown()
};

RendererSlot& rendererSlot() {
    return Engine::current().get<RendererSlot>();
}

void uploadMesh(const Mesh& mesh, GpuMesh& gpu) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    } else {
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    gpu.count = static_cast<GLsizei>(mesh.indices.size());
    gpu.version = mesh.version();
}

// Binds the mesh's vertex array, uploading it first if needed; returns its index count.
GLsizei bindMesh(const Mesh& mesh) {
    auto* gpu = slot<GpuMesh>(mesh.gpuHandle());
    if (!gpu) {
        auto owned = std::make_shared<GpuMesh>();
        owned->generation = g_generation;
        gpu = owned.get();
        mesh.gpuHandle() = owned;
    }
    if (gpu->version != mesh.version())
        uploadMesh(mesh, *gpu);
    else
        glBindVertexArray(gpu->vao);
    return gpu->count;
}

GLuint textureName(const Texture& texture) {
    auto* gpu = slot<GpuTexture>(texture.gpuHandle());
    if (gpu) return gpu->texture;
    auto owned = std::make_shared<GpuTexture>();
    owned->generation = g_generation;
    glGenTextures(1, &owned->texture);
    glBindTexture(GL_TEXTURE_2D, owned->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    texture.gpuHandle() = owned;
    return owned->texture;
}

GpuTexture& renderTarget(const RenderTexture& target) {
    auto* gpu = slot<GpuTexture>(target.gpuHandle());
    if (gpu) return *gpu;
    auto owned = std::make_shared<GpuTexture>();
    owned->generation = g_generation;
    glGenTextures(1, &owned->texture);
    glBindTexture(GL_TEXTURE_2D, owned->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &owned->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, owned->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.width(), target.height());
    glGenFramebuffers(1, &owned->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, owned->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, owned->texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, owned->depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::error("Render texture " + std::to_string(target.width()) + "x" +
                   std::to_string(target.height()) + " cannot be drawn into");
    target.gpuHandle() = owned;
    return *owned;
}

// Pass timing (benchmarks): glFinish after each pass, its time added to the frame's stats.
void beginPass() {
    if (!rendererSlot().passTiming) return;
    glFinish();
    rendererSlot().passStart = std::chrono::steady_clock::now();
}
void endPass(Renderer::Pass pass) {
    if (!rendererSlot().passTiming) return;
    glFinish();
    rendererSlot().state->stats.passMilliseconds[pass] +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - rendererSlot().passStart)
            .count();
}

// A rounded box's outline may leave out the hull's flat faces where the rounding is at least this
// many times the outline's width.
constexpr float kRimOutlineRatio = 3.f;
// The angle from a rounded box's face normal at which its mesh's rounded part begins (the first
// ring of its grid lies 11.25 degrees round), with a margin.
constexpr float kFaceTilt = 16.f * math::kDeg2Rad;
// Boxes whose bounding sphere is at least this big (world units) hide what lies behind them.
constexpr float kHidingBoxRadius = 1.5f;

// The quad a ball is drawn on.
const Mesh& ballQuad() {
    static const Mesh quad = [] {
        Mesh m;
        for (int i = 0; i < 4; ++i)
            m.vertices.push_back(
                {Vec3(i % 2 ? 1.f : -1.f, i / 2 ? 1.f : -1.f, 0.f), Vec3(0, 0, 1), Vec2(0.f)});
        m.indices = {0, 1, 3, 0, 3, 2};
        return m;
    }();
    return quad;
}

Instance instanceOf(const MeshDraw& d, bool outlinePass) {
    Instance i;
    i.model = d.model;
    i.normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
    i.color = outlinePass ? d.outlineColor : d.color;
    i.outline = outlinePass ? d.outline : 0.f;
    i.mode = outlinePass || d.shader == ShaderKind::Unlit ? 1.f : 0.f;
    return i;
}

// Appends the draws to the frame's instances, one batch per run of equal mesh, stencil and
// texture (draws are grouped first so that runs are long).
void addBatches(std::vector<const MeshDraw*>& draws, bool outlinePass, bool keepOrder, Vec3 eye, Vec3 forward,
                std::vector<Batch>& out) {
    State& s = *rendererSlot().state;
    auto key = [](const MeshDraw* d) { return std::make_tuple(d->mesh, d->stencil, d->texture); };
    if (!keepOrder)
        std::stable_sort(draws.begin(), draws.end(), [&](auto* a, auto* b) { return key(a) < key(b); });
    for (const MeshDraw* d : draws) {
        const float depth = glm::dot(Vec3(d->model[3]) - eye, forward);
        if (out.empty() || key(out.back().first) != key(d) || keepOrder)
            out.push_back({d, s.instances.size(), 0, depth});
        s.instances.push_back(instanceOf(*d, outlinePass));
        ++out.back().count;
        out.back().depth = std::min(out.back().depth, depth);
    }
    // Near to far: what lies behind a drawn surface then fails the depth test before it is shaded.
    if (!keepOrder)
        std::stable_sort(out.begin(), out.end(),
                         [](const Batch& a, const Batch& b) { return a.depth < b.depth; });
}

void bindInstances(std::size_t offset) {
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    auto at = [&](std::size_t member) { return reinterpret_cast<void*>(offset * sizeof(Instance) + member); };
    glBindBuffer(GL_ARRAY_BUFFER, rendererSlot().state->instanceVbo);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(3 + c);
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + sizeof(Vec4) * c));
        glVertexAttribDivisor(3 + c, 1);
    }
    for (int c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(7 + c);
        glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normalMatrix) + sizeof(Vec3) * c));
        glVertexAttribDivisor(7 + c, 1);
    }
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribDivisor(10, 1);
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, outline)));
    glVertexAttribDivisor(11, 1);
}

void drawBatch(const Batch& b, bool outlinePass) {
    State& s = *rendererSlot().state;
    const bool textured = !outlinePass && b.first->texture;
    const bool ball = b.first->mesh == &ballQuad();
    const int variant =
        ball ? (outlinePass ? kBallFlat : kBall) : (outlinePass ? kFlat : (textured ? kTextured : kPlain));
    if (ball)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    if (variant != s.current) {
        glUseProgram(s.mesh[variant].id);
        s.current = variant;
    }
    if (textured) glBindTexture(GL_TEXTURE_2D, textureName(*b.first->texture));
    const Mesh& mesh =
        outlinePass && b.first->mesh->outlineProxy ? *b.first->mesh->outlineProxy : *b.first->mesh;
    GLsizei count = bindMesh(mesh);
    bindInstances(b.offset);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++s.stats.drawCalls;
    s.stats.meshTriangles += static_cast<long long>(count / 3) * static_cast<long long>(b.count);
}

// Bodies write their stencil reference; outlines draw only where another reference is. Draws
// without a reference leave the stencil test off (the software rasteriser then skips it).
void setStencilForBody(int stencil) {
    if (stencil > 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xff);
        glStencilFunc(GL_ALWAYS, stencil, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

void setStencilForOutline(int stencil) {
    if (stencil > 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0x00);
        glStencilFunc(GL_NOTEQUAL, stencil, 0xff);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

// The background gradient: two triangles over the whole target in clip space, bottom to top, on
// the far plane. Drawn after the solid surfaces with the depth test on, so only the pixels
// nothing covers are shaded.
void drawSky(Color bottom, Color top) {
    State& s = *rendererSlot().state;
    const Vec2 flat(-1.f, -1.f);
    const EffectVertex quad[6] = {{{-1, -1, 1}, flat, bottom}, {{1, -1, 1}, flat, bottom},
                                  {{1, 1, 1}, flat, top},      {{-1, -1, 1}, flat, bottom},
                                  {{1, 1, 1}, flat, top},      {{-1, 1, 1}, flat, top}};
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(s.skyProgram);
    glBindVertexArray(s.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.effectVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++s.stats.drawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// The six planes of a view-projection's frustum (a·x + b·y + c·z + d >= 0 inside, normalised).
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
        for (int axis = 0; axis < 3; ++axis) {
            planes[axis * 2] = row(3) + row(axis);
            planes[axis * 2 + 1] = row(3) - row(axis);
        }
        for (Vec4& p : planes)
            p /= std::max(glm::length(Vec3(p)), 1e-12f);
    }
    bool sees(Vec3 centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

float scaleAlong(const Mat4& model, int axis) {
    return glm::length(Vec3(model[axis]));
}

float largestScale(const Mat4& model) {
    return std::max({scaleAlong(model, 0), scaleAlong(model, 1), scaleAlong(model, 2)});
}

float smallestScale(const Mat4& model) {
    return std::min({scaleAlong(model, 0), scaleAlong(model, 1), scaleAlong(model, 2)});
}

// The radius of the sphere round the draw's origin that holds all of it, outline included.
float reach(const MeshDraw& d) {
    return d.mesh->boundingRadius() * largestScale(d.model) + std::max(d.outline, 0.f);
}

// Whether any of the draw (its mesh's bounding sphere, outline included) can be in the view.
bool inView(const Frustum& frustum, const MeshDraw& d) {
    return frustum.sees(Vec3(d.model[3]), reach(d));
}

// The draw as it is sent: with the mesh's coarser copy where the shape is small on screen
// (`pixelsPerUnit` is the projection's pixels per world unit at distance 1).
const MeshDraw* withDetail(const MeshDraw& d, Vec3 eye, Vec3 forward, float pixelsPerUnit,
                           std::vector<MeshDraw>& swapped) {
    const Mesh* mesh = d.mesh;
    const float scale = largestScale(d.model);
    const float depth = std::max(glm::dot(Vec3(d.model[3]) - eye, forward), 1e-3f);
    const float pixels = mesh->boundingRadius() * scale * pixelsPerUnit / depth;
    while (mesh->coarser && pixels < mesh->coarserBelowPixels)
        mesh = mesh->coarser.get();
    if (mesh == d.mesh) return &d;
    swapped.push_back(d);
    swapped.back().mesh = mesh;
    return &swapped.back();
}

// A round mesh scaled the same along every axis, without a texture, is drawn as a ball: one
// quad whose fragments find the sphere's surface (a software rasteriser spends its time on the
// many tiny triangles of small spheres).
bool drawnAsBall(const MeshDraw& d) {
    if (!d.mesh->drawnAsBall || d.texture) return false;
    const float x = glm::length(Vec3(d.model[0])), y = glm::length(Vec3(d.model[1])),
                z = glm::length(Vec3(d.model[2]));
    return std::abs(x - y) <= 1e-4f * x && std::abs(x - z) <= 1e-4f * x && x > 0.f;
}

const MeshDraw& asBall(const MeshDraw& d, std::vector<MeshDraw>& swapped) {
    swapped.push_back(d);
    swapped.back().mesh = &ballQuad();
    return swapped.back();
}

// The flat parts of a box draw's faces that are turned towards the eye.
void addHidingFaces(const MeshDraw& d, Vec3 eye, std::vector<HidingFace>& out) {
    const Mesh& m = *d.mesh;
    const Vec3 flat = m.boxHalfSize - Vec3(m.boxRounding);
    for (int axis = 0; axis < 3; ++axis) {
        const int a = (axis + 1) % 3, b = (axis + 2) % 3;
        const float scaleA = scaleAlong(d.model, a), scaleB = scaleAlong(d.model, b);
        if (flat[a] <= 0.f || flat[b] <= 0.f || scaleA <= 0.f || scaleB <= 0.f) continue;
        for (float sign : {1.f, -1.f}) {
            Vec3 local(0.f);
            local[axis] = sign * m.boxHalfSize[axis];
            HidingFace f;
            f.centre = Vec3(d.model * Vec4(local, 1.f));
            f.normal = math::normalizedOrZero(glm::cross(Vec3(d.model[a]), Vec3(d.model[b])));
            if (glm::dot(f.normal, f.centre - Vec3(d.model[3])) < 0.f) f.normal = -f.normal; // mirrored
            if (glm::dot(eye - f.centre, f.normal) <= 0.f) continue;
            f.u = Vec3(d.model[a]) / scaleA;
            f.v = Vec3(d.model[b]) / scaleB;
            f.halfU = flat[a] * scaleA;
            f.halfV = flat[b] * scaleB;
            out.push_back(f);
        }
    }
}

// Whether every line of sight to the cube around the draw's bounding sphere passes through the
// face: each corner lies behind the face's plane and is seen through the face's flat part (what
// the eye sees of a cube is the hull of its corners, and the face is convex).
bool hiddenBehind(const HidingFace& f, Vec3 eye, Vec3 centre, float radius) {
    const float eyeHeight = glm::dot(eye - f.centre, f.normal);
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 q =
            centre + radius * Vec3(corner & 1 ? 1.f : -1.f, corner & 2 ? 1.f : -1.f, corner & 4 ? 1.f : -1.f);
        const float depth = glm::dot(q - f.centre, f.normal);
        if (depth >= 0.f) return false;
        const Vec3 through = eye + (q - eye) * (eyeHeight / (eyeHeight - depth));
        const Vec3 off = through - f.centre;
        if (std::abs(glm::dot(off, f.u)) > f.halfU || std::abs(glm::dot(off, f.v)) > f.halfV) return false;
    }
    return true;
}

// The faces of the big opaque boxes in view (the floor slab, its rim, big scenery) that the eye
// sees; small boxes hide too little to be worth the test.
void collectHidingFaces(const DrawList& list, const Frustum& frustum, Vec3 eye,
                        std::vector<HidingFace>& out) {
    out.clear();
    for (const MeshDraw& d : list.meshes) {
        if (!d.mesh || d.mesh->boxHalfSize == Vec3(0.f) || d.color.a < 0.999f) continue;
        if (d.mesh->boundingRadius() * largestScale(d.model) < kHidingBoxRadius || !inView(frustum, d))
            continue;
        addHidingFaces(d, eye, out);
    }
}

bool hidden(const std::vector<HidingFace>& faces, Vec3 eye, const MeshDraw& d) {
    if (faces.empty()) return false;
    const float radius = reach(d);
    const Vec3 centre(d.model[3]);
    for (const HidingFace& f : faces)
        if (hiddenBehind(f, eye, centre, radius)) return true;
    return false;
}

// How far a draw must lie behind a hiding face's plane to count as behind it in the depth buffer.
constexpr float kBehindMargin = 0.05f;

// The rows in which the face's flat part covers the whole width of the viewport, a pixel to spare
// on every side (an empty range when it covers none, or reaches behind the eye). Whatever lies
// wholly behind the face's plane is hidden there by the face's own pixels.
RowRange coveredRows(const HidingFace& f, const Mat4& viewProjection, int width, int height) {
    Vec2 corner[4];
    const float su[4] = {-1.f, 1.f, 1.f, -1.f}, sv[4] = {-1.f, -1.f, 1.f, 1.f}; // round the face
    for (int i = 0; i < 4; ++i) {
        const Vec4 clip =
            viewProjection * Vec4(f.centre + f.u * (su[i] * f.halfU) + f.v * (sv[i] * f.halfV), 1.f);
        // Wholly between the near and far planes, so that no part of the face is clipped away.
        if (clip.w <= 1e-3f || clip.z < -clip.w || clip.z > clip.w) return {};
        corner[i] = Vec2((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width),
                         (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height));
    }
    // The heights at which a vertical line meets the (convex) quad: where it is inside.
    auto span = [&](float x, float& lo, float& hi) {
        lo = 1e30f;
        hi = -1e30f;
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = corner[i], b = corner[(i + 1) % 4];
            if (a.x == b.x || x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
            const float y = a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        return lo < hi;
    };
    // A pixel to spare on every side: the lines one pixel beyond the viewport's left and right
    // edges, and a row counts when it lies a pixel inside both lines' spans.
    float leftLo, leftHi, rightLo, rightHi;
    if (!span(-1.f, leftLo, leftHi) || !span(static_cast<float>(width) + 1.f, rightLo, rightHi)) return {};
    const float lo = std::max(leftLo, rightLo), hi = std::min(leftHi, rightHi);
    const RowRange out{std::max(0, static_cast<int>(std::floor(lo)) + 2),
                       std::min(height, static_cast<int>(std::ceil(hi)) - 2)};
    return out.lo < out.hi ? out : RowRange{};
}

// The corners of the box round an instance's mesh (its vertices' bounding box, grown by the
// outline's width: the outline pass pushes each vertex that far out).
// A ball's quad turns to the eye: its box is the cube round the ball.
std::array<Vec3, 8> instanceCorners(const Batch& b, const Instance& in) {
    const bool ball = b.first->mesh == &ballQuad();
    const Vec3 half = ball ? Vec3(glm::length(Vec3(in.model[0]))) : b.first->mesh->boundingHalfSize();
    std::array<Vec3, 8> out;
    for (int c = 0; c < 8; ++c) {
        const Vec3 local(c & 1 ? half.x : -half.x, c & 2 ? half.y : -half.y, c & 4 ? half.z : -half.z);
        out[std::size_t(c)] = ball ? Vec3(in.model[3]) + local : Vec3(in.model * Vec4(local, 1.f));
    }
    return out;
}

// Whether every instance of the batch, outline included, lies wholly behind the face's plane.
bool batchBehind(const Batch& b, const HidingFace& f) {
    for (std::size_t n = 0; n < b.count; ++n) {
        const Instance& in = rendererSlot().state->instances[b.offset + n];
        for (const Vec3& q : instanceCorners(b, in))
            if (glm::dot(q - f.centre, f.normal) >= -in.outline - kBehindMargin) return false;
    }
    return true;
}

// The rows the batch's instances (their boxes, outline included) can reach on screen.
RowRange rowsReached(const Batch& b, const Mat4& viewProjection, int height) {
    float lo = 1e30f, hi = -1e30f;
    for (std::size_t n = 0; n < b.count; ++n) {
        const Instance& in = rendererSlot().state->instances[b.offset + n];
        for (const Vec3& corner : instanceCorners(b, in)) {
            for (int grow = 0; grow < 8; ++grow) {
                const Vec3 q = corner + in.outline * Vec3(grow & 1 ? 1.f : -1.f, grow & 2 ? 1.f : -1.f,
                                                          grow & 4 ? 1.f : -1.f);
                const Vec4 clip = viewProjection * Vec4(q, 1.f);
                if (clip.w <= 1e-3f) return {0, height};
                const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
        }
    }
    return {std::clamp(static_cast<int>(std::floor(lo)) - 1, 0, height),
            std::clamp(static_cast<int>(std::ceil(hi)) + 1, 0, height)};
}

// The rows a batch must still be drawn in: those it reaches but where no hiding face that every
// instance lies wholly behind covers the viewport from side to side (a software rasteriser spends
// its time on pixels, even on those the depth test then throws away). Empty when nothing worth
// the extra draw calls is left out. Bodies that write a stencil reference are drawn whole: drawn
// before the face, their hidden pixels still leave the reference that keeps outlines off.
std::vector<RowRange> rowsToDraw(const Batch& b, bool outlinePass, const std::vector<HidingFace>& faces,
                                 std::vector<RowRange>& covered, const Mat4& viewProjection, int width,
                                 int height) {
    if (!rendererSlot().state->hiddenRowCuts || (!outlinePass && b.first->stencil > 0)) return {};
    std::vector<RowRange> cut;
    RowRange reached{-1, -1};
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (!batchBehind(b, faces[i])) continue;
        if (covered[i].lo < 0) covered[i] = coveredRows(faces[i], viewProjection, width, height);
        if (reached.lo < 0) reached = rowsReached(b, viewProjection, height);
        const RowRange c{std::max(covered[i].lo, reached.lo), std::min(covered[i].hi, reached.hi)};
        // Only a cut through a good part of what the batch covers pays for the draw calls it adds.
        if (c.hi - c.lo >= std::max(8, (reached.hi - reached.lo) / 4)) cut.push_back(c);
    }
    if (cut.empty()) return {};
    std::sort(cut.begin(), cut.end(), [](RowRange x, RowRange y) { return x.lo < y.lo; });
    std::vector<RowRange> rows;
    int from = reached.lo;
    for (RowRange c : cut) {
        if (c.lo > from) rows.push_back({from, c.lo});
        from = std::max(from, c.hi);
    }
    if (from < reached.hi) rows.push_back({from, reached.hi});
    if (rows.empty()) rows.push_back({0, 0}); // nothing of it can show
    return rows;
}

// A rounded box's outline as the outline pass sends it: the rounded edges and corners, and of the
// flat faces only those turned away from the eye that the lines of sight cross at a slant (the
// hull then reaches past the box's own rounding, as the sides of a slab seen from above it do);
// otherwise the whole hull.
void addOutlines(const MeshDraw& d, Vec3 eye, std::vector<MeshDraw>& swapped,
                 std::vector<const MeshDraw*>& out) {
    const Mesh& m = *d.mesh;
    const float rounding = m.boxRounding * smallestScale(d.model);
    if (!m.outlineRim || d.outline * kRimOutlineRatio > rounding) {
        out.push_back(&d);
        return;
    }
    unsigned faces = 0;
    const Vec3 flat = m.boxHalfSize - Vec3(m.boxRounding);
    for (int axis = 0; axis < 3; ++axis) {
        const int a = (axis + 1) % 3, b = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            const Mesh* face = m.outlineFaces[axis * 2 + side].get();
            if (!face || face->indices.empty()) continue;
            const float sign = side ? -1.f : 1.f;
            Vec3 local(0.f);
            local[axis] = sign * m.boxHalfSize[axis];
            const Vec3 centre(d.model * Vec4(local, 1.f));
            const Vec3 normal = math::normalizedOrZero(Vec3(d.model[3]) - centre) * -1.f;
            const float height = -glm::dot(eye - centre, normal); // the eye's distance behind the face
            if (height <= 0.f) continue;                          // turned towards the eye: culled anyway
            // The farthest corner of the flat part gives the flattest line of sight.
            float farthest = 0.f;
            for (int c = 0; c < 4; ++c) {
                Vec3 p = local;
                p[a] = (c & 1 ? 1.f : -1.f) * flat[a];
                p[b] = (c & 2 ? 1.f : -1.f) * flat[b];
                farthest = std::max(farthest, glm::length(Vec3(d.model * Vec4(p, 1.f)) - eye));
            }
            // Past the box's silhouette a line of sight leaves the hull where the hull's normal
            // has turned acos(rounding / (rounding + width)) less than the silhouette's; that must
            // stay on the rounded part, which starts kFaceTilt from the face's normal.
            const float slant = std::asin(std::clamp(height / std::max(farthest, 1e-6f), 0.f, 1.f));
            const float turn = std::acos(rounding / (rounding + d.outline));
            if (slant < turn + kFaceTilt) faces |= 1u << (axis * 2 + side);
        }
    }
    swapped.push_back(d);
    swapped.back().mesh = &m.outlineWith(faces);
    out.push_back(&swapped.back());
}

// The viewport a camera draws into, in the target's pixels.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// Draws the batch in the rows it can show in (see rowsToDraw), each range under a scissor inside
// the one already set; the scissor is put back afterwards.
void drawBatchInRows(const Batch& b, bool outlinePass, const Mat4& viewProjection, const Viewport& view) {
    State& s = *rendererSlot().state;
    const std::vector<RowRange> rows =
        rowsToDraw(b, outlinePass, s.hidingFaces, s.coveredRows, viewProjection, view.width, view.height);
    if (rows.empty()) {
        drawBatch(b, outlinePass);
        return;
    }
    ++s.stats.partlyDrawn;
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4] = {view.x, view.y, view.width, view.height};
    if (scissored) glGetIntegerv(GL_SCISSOR_BOX, box);
    glEnable(GL_SCISSOR_TEST);
    for (RowRange r : rows) {
        const int lo = std::max(view.y + r.lo, box[1]), hi = std::min(view.y + r.hi, box[1] + box[3]);
        if (lo >= hi) continue;
        glScissor(box[0], lo, box[2], hi - lo);
        drawBatch(b, outlinePass);
    }
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

void drawList(const Camera& camera, const DrawList& list, bool drawSkyBehind, const Viewport& viewport) {
    const int pixelHeight = viewport.height;
    State& s = *rendererSlot().state;
    const Mat4 view = camera.viewMatrix(), projection = camera.projectionMatrix();
    const Mat4 viewProjection = projection * view;
    const glm::mat3 viewToWorld = glm::transpose(glm::mat3(view));
    const Vec3 eye = camera.transform().position();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glEnable(GL_STENCIL_TEST);
    glActiveTexture(GL_TEXTURE0);
    const Vec3 light = math::normalizedOrZero(camera.lightDirection);
    for (const MeshProgram& m : s.mesh) {
        glUseProgram(m.id);
        glUniform1i(m.texture, 0);
        glUniformMatrix4fv(m.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(m.lightDirection, light.x, light.y, light.z);
        glUniform3f(m.lightColor, camera.lightColor.r, camera.lightColor.g, camera.lightColor.b);
        glUniform3f(m.cameraPosition, eye.x, eye.y, eye.z);
        glUniformMatrix4fv(m.view, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(m.projection, 1, GL_FALSE, glm::value_ptr(projection));
        glUniformMatrix3fv(m.viewToWorld, 1, GL_FALSE, glm::value_ptr(viewToWorld));
    }
    s.current = -1;

    // Sort the draws into the three passes and upload every instance of the frame at once.
    std::vector<const MeshDraw*> bodies, outlines, transparent;
    const Frustum frustum(viewProjection);
    const Vec3 forward = camera.transform().forward();
    const float pixelsPerUnit = camera.projectionMatrix()[1][1] * 0.5f * static_cast<float>(pixelHeight);
    s.swapped.clear();
    s.swapped.reserve(list.meshes.size() * 2); // pointers into it stay valid
    collectHidingFaces(list, frustum, eye, s.hidingFaces);
    s.coveredRows.assign(s.hidingFaces.size(), RowRange{-1, -1});
    for (const MeshDraw& original : list.meshes) {
        if (!original.mesh || !inView(frustum, original)) continue;
        if (hidden(s.hidingFaces, eye, original)) continue;
        const MeshDraw& d = drawnAsBall(original)
                                ? asBall(original, s.swapped)
                                : *withDetail(original, eye, forward, pixelsPerUnit, s.swapped);
        if (d.color.a < 0.999f) {
            transparent.push_back(&d);
            continue;
        }
        bodies.push_back(&d);
        if (d.outline > 0 && d.shader == ShaderKind::Toon) addOutlines(d, eye, s.swapped, outlines);
    }
    std::sort(transparent.begin(), transparent.end(), [&](const MeshDraw* a, const MeshDraw* b) {
        return glm::distance(Vec3(a->model[3]), eye) > glm::distance(Vec3(b->model[3]), eye);
    });
    s.instances.clear();
    s.bodyBatches.clear();
    s.outlineBatches.clear();
    s.transparentBatches.clear();
    addBatches(bodies, false, false, eye, forward, s.bodyBatches);
    addBatches(outlines, true, false, eye, forward, s.outlineBatches);
    addBatches(transparent, false, true, eye, forward, s.transparentBatches);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(Instance)),
                 s.instances.data(), GL_STREAM_DRAW);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    beginPass();
    for (const Batch& b : s.bodyBatches) {
        setStencilForBody(b.first->stencil);
        drawBatchInRows(b, false, viewProjection, viewport);
    }
    endPass(Renderer::kBodyPass);
    // Outlines: the back faces of each body pushed out along the normals (an inverted hull).
    glCullFace(GL_FRONT);
    beginPass();
    for (const Batch& b : s.outlineBatches) {
        setStencilForOutline(b.first->stencil);
        drawBatchInRows(b, true, viewProjection, viewport);
    }
    endPass(Renderer::kOutlinePass);
    glCullFace(GL_BACK);
    glStencilMask(0xff);
    glDisable(GL_STENCIL_TEST);

    // The sky fills only what no solid surface covers (it lies on the far plane).
    if (drawSkyBehind) {
        beginPass();
        drawSky(camera.backgroundColor, camera.skyTopColor);
        endPass(Renderer::kSkyPass);
        s.current = -1;
    }

    // See-through surfaces far to near, then effects, without writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    beginPass();
    for (const Batch& b : s.transparentBatches)
        drawBatch(b, false);
    endPass(Renderer::kTransparentPass);

    if (!list.effects.empty()) {
        beginPass();
        glDisable(GL_CULL_FACE);
        glUseProgram(s.effectProgram);
        glUniformMatrix4fv(s.effectViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glBindVertexArray(s.effectVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.effectVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.effects.size() * sizeof(EffectVertex)),
                     list.effects.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.effects.size()));
        ++s.stats.drawCalls;
        endPass(Renderer::kEffectPass);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Draws the camera into the part of the target at (x, y), width × height pixels from the bottom left.
void renderCamera(const Camera& camera, GLuint framebuffer, int x, int y, int width, int height,
                  bool clearColor) {
    State& s = *rendererSlot().state;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, width, height);
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glStencilMask(0xff);
    glDepthMask(GL_TRUE);
    glClear((clearColor ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    Renderer::collect(camera, s.list);
    s.stats.meshes += static_cast<int>(s.list.meshes.size());
    s.stats.effectTriangles += static_cast<int>(s.list.effects.size() / 3);
    drawList(camera, s.list, clearColor && camera.skyTopColor.a > 0.f, {x, y, width, height});
}

} // namespace

void Renderer::init() {
    if (rendererSlot().state) return;
    rendererSlot().state = new State();
    State& s = *rendererSlot().state;
    ++g_generation;
    g_alive = true;
    const char* variants[kVariantCount][2] = {{"toon", ""},
                                              {"toon-textured", "#define TEXTURED\n"},
                                              {"outline", "#define FLAT_ONLY\n"},
                                              {"ball", "#define BALL\n"},
                                              {"ball-outline", "#define BALL\n#define FLAT_ONLY\n"}};
    for (int v = 0; v < kVariantCount; ++v) {
        MeshProgram& m = s.mesh[v];
        m.id = linkProgram(kMeshVertex, kMeshFragment, variants[v][0], variants[v][1]);
        m.viewProjection = glGetUniformLocation(m.id, "uViewProjection");
        m.texture = glGetUniformLocation(m.id, "uTexture");
        m.lightDirection = glGetUniformLocation(m.id, "uLightDirection");
        m.lightColor = glGetUniformLocation(m.id, "uLightColor");
        m.cameraPosition = glGetUniformLocation(m.id, "uCameraPosition");
        m.view = glGetUniformLocation(m.id, "uView");
        m.projection = glGetUniformLocation(m.id, "uProjection");
        m.viewToWorld = glGetUniformLocation(m.id, "uViewToWorld");
    }
    s.effectProgram = linkProgram(kEffectVertex, kEffectFragment, "effect");
    s.effectViewProjection = glGetUniformLocation(s.effectProgram, "uViewProjection");
    s.skyProgram = linkProgram(kSkyVertex, kSkyFragment, "sky");

    glGenBuffers(1, &s.instanceVbo);
    glGenVertexArrays(1, &s.effectVao);
    glGenBuffers(1, &s.effectVbo);
    glBindVertexArray(s.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.effectVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    glBindVertexArray(0);
}

bool Renderer::initialized() {
    return rendererSlot().state != nullptr;
}

void Renderer::shutdown() {
    if (!rendererSlot().state) return;
    State& s = *rendererSlot().state;
    for (const MeshProgram& m : s.mesh)
        glDeleteProgram(m.id);
    glDeleteProgram(s.effectProgram);
    glDeleteProgram(s.skyProgram);
    glDeleteVertexArrays(1, &s.effectVao);
    glDeleteBuffers(1, &s.effectVbo);
    glDeleteBuffers(1, &s.instanceVbo);
    delete rendererSlot().state;
    rendererSlot().state = nullptr;
    // GPU copies still held by meshes and textures are dropped without GL calls from here on.
    g_alive = false;
    ++g_generation;
}

void Renderer::collect(const Camera& camera, DrawList& list) {
    list.clear();
    const Transform& t = camera.transform();
    list.cameraPosition = t.position();
    list.cameraForward = t.forward();
    list.cameraUp = t.up();
    World::current().forEachObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        const int layer = go.layer();
        if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1u << layer))) return;
        for (Drawable* d : go.getComponents<Drawable>())
            if (d->enabled()) d->submit(list);
    });
}

void Renderer::renderFrame(int pixelWidth, int pixelHeight) {
    if (!rendererSlot().state) return;
    const auto started = std::chrono::steady_clock::now();
    State& s = *rendererSlot().state;
    s.stats = {};
    std::vector<Camera*> cameras;
    for (Camera* c : findObjectsOfType<Camera>())
        if (c->enabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    for (Camera* c : cameras) {
        if (!c->targetTexture) continue;
        GpuTexture& target = renderTarget(*c->targetTexture);
        renderCamera(*c, target.framebuffer, 0, 0, c->targetTexture->width(), c->targetTexture->height(),
                     true);
    }
    // The game's screen keeps its shape in a window of another: it fills the letterboxed viewport,
    // and the bars beside it are cleared dark; clears and drawing stay inside the viewport.
    const ScreenRect view = Screen::viewportIn(pixelWidth, pixelHeight);
    const int vx = static_cast<int>(view.x), vy = static_cast<int>(view.y);
    const int vw = static_cast<int>(view.width), vh = static_cast<int>(view.height);
    const bool bars = vw < pixelWidth || vh < pixelHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (bars) {
        glViewport(0, 0, pixelWidth, pixelHeight);
        glClearColor(Renderer::kBarColor.r, Renderer::kBarColor.g, Renderer::kBarColor.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
    }
    bool cleared = false;
    for (Camera* c : cameras) {
        if (c->targetTexture) continue;
        renderCamera(*c, 0, vx, vy, vw, vh, !cleared);
        cleared = true;
    }
    if (!cleared) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(vx, vy, vw, vh);
        const Color sky = Camera().backgroundColor;
        glClearColor(sky.r, sky.g, sky.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, pixelWidth, pixelHeight);
    s.stats.submitMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void Renderer::setPassTiming(bool on) {
    rendererSlot().passTiming = on;
}

void Renderer::setHiddenRowCuts(bool on) {
    if (rendererSlot().state) rendererSlot().state->hiddenRowCuts = on;
}

void Renderer::finish() {
    if (rendererSlot().state) glFinish();
}

std::vector<std::uint8_t> Renderer::readScreen(int pixelWidth, int pixelHeight) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pixelWidth) *
                                     static_cast<std::size_t>(pixelHeight) * 4);
    if (!rendererSlot().state || pixels.empty()) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; files start at the top.
    const std::size_t row = static_cast<std::size_t>(pixelWidth) * 4;
    for (int y = 0; y < pixelHeight / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(
                                              row * static_cast<std::size_t>(pixelHeight - 1 - y)));
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

std::vector<std::uint8_t> Renderer::readTexture(const RenderTexture& texture) {
    auto* gpu = rendererSlot().state ? slot<GpuTexture>(texture.gpuHandle()) : nullptr;
    if (!gpu || !gpu->framebuffer) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture.width()) *
                                     static_cast<std::size_t>(texture.height()) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::size_t row = static_cast<std::size_t>(texture.width()) * 4;
    for (int y = 0; y < texture.height() / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(
                                              row * static_cast<std::size_t>(texture.height() - 1 - y)));
    return pixels;
}

std::uintptr_t Renderer::nativeTexture(const RenderTexture& texture) {
    auto* gpu = slot<GpuTexture>(texture.gpuHandle());
    return gpu ? gpu->texture : 0;
}

const Renderer::Stats& Renderer::lastFrameStats() {
    static const Stats none;
    return rendererSlot().state ? rendererSlot().state->stats : none;
}

} // namespace engine
