/*
 * Draws ImGui's draw lists with five shader programs that share one vertex shader, one vertex
 * array and one pair of buffers. The texture id of a draw command picks the program: two reserved
 * ids for shapes without a texture, the font's GL name for glyphs, a range counting down for
 * outlined labels, and anything else is taken as a GL texture name. Within a frame outlinedText()
 * has to come before render(), which looks the styles up by id and then empties their list. init()
 * must have succeeded first, with the GL context current and the font atlas built; until then
 * render() draws nothing.
 */
#include "platform/ui/UiGlBackend.h"

#include "platform/core/Log.h"

#include "platform/render/GlApi.h"
#include "platform/render/ShaderProgram.h"
#include <imgui.h>

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
namespace {

// uScale is 2 / width and -2 / height, so pixels with y down become clip space with y up. In an
// 800 by 600 target, the pixel (400, 150) becomes (1 - 1, -0.5 + 1) = (0, 0.5).
const char* kVertex = R"(
uniform vec2 uScale;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition * uScale + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

// The vertex colour tints the picture; white leaves it unchanged.
const char* kSampled = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// The font atlas holds coverage only (one channel): glyphs take the vertex colour.
const char* kGlyphFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

const char* kSolidFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

// The rim lies at |uv| = 1; one pixel is as long in uv as the larger of the two screen steps (one
// of them is 0 along a straight edge).
const char* kRoundedFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    float pixel = max(max(length(dFdx(vUv)), length(dFdy(vUv))), 1e-6);
    float coverage = clamp(0.5 - (length(vUv) - 1.0) / pixel, 0.0, 1.0);
    outColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// The four copies of the glyph, shifted by the outline width, composite into the outline's
// coverage; the fill goes over it. One output with the same result as drawing the four copies
// and then the fill, each blended over the last.
const char* kOutlinedFragment = R"(
uniform sampler2D uTexture;
uniform vec4 uOutline;
uniform vec4 uShift; // how far the copies moved right, left, down and up
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    float clear = (1.0 - uOutline.a * texture(uTexture, vUv - vec2(uShift.x, 0.0)).r) *
                  (1.0 - uOutline.a * texture(uTexture, vUv + vec2(uShift.y, 0.0)).r) *
                  (1.0 - uOutline.a * texture(uTexture, vUv - vec2(0.0, uShift.z)).r) *
                  (1.0 - uOutline.a * texture(uTexture, vUv + vec2(0.0, uShift.w)).r);
    float outline = 1.0 - clear;
    float fill = vColor.a * texture(uTexture, vUv).r;
    float alpha = 1.0 - clear * (1.0 - fill);
    vec3 colour = vColor.rgb * fill + uOutline.rgb * outline * (1.0 - fill);
    outColor = vec4(colour / max(alpha, 1e-4), alpha);
}
)";

// One label's uniforms: the colour as RGBA from 0 to 1, alpha not multiplied in, and the shifts in
// the order uShift expects.
struct OutlineStyle {
    float colour[4];
    float shift[4];
};

// Outlined labels' ids count down from just under kRounded.
constexpr std::uintptr_t kOutlinedFirst = UiGlBackend::kRounded - 1;

struct Program {
    GLuint id = 0;
    // -1 is GL's answer for a uniform the program does not have.
    GLint scale = -1, outline = -1, shift = -1;
};

struct BackendState {
    bool ready = false;
    Program sampled, glyphs, solid, rounded, outlined;
    std::vector<OutlineStyle> outlines; // this frame's outlined labels
    GLuint vao = 0, vbo = 0, ibo = 0, font = 0;
};

// One for the process, as the GL context it draws into is (one window per process).
BackendState& bk() {
    static BackendState s;
    return s;
}

// `ok` is only ever set to false, so one flag can collect the result of several calls.
Program linkProgram(const char* fragment, bool& ok) {
    Program p;
    std::string error;
    p.id = buildShaderProgram(kVertex, fragment, "", error);
    if (!p.id) {
        log::error("UI shader program failed to build:\n" + error);
        ok = false;
        return p;
    }
    p.scale = glGetUniformLocation(p.id, "uScale");
    p.outline = glGetUniformLocation(p.id, "uOutline");
    p.shift = glGetUniformLocation(p.id, "uShift");
    // Only the programs that sample have uTexture. glUniform1i acts on the program in use, hence
    // the switch to it and back; unit 0 is the one render() makes active.
    if (GLint sampler = glGetUniformLocation(p.id, "uTexture"); sampler >= 0) {
        glUseProgram(p.id);
        glUniform1i(sampler, 0);
        glUseProgram(0);
    }
    return p;
}

} // namespace

bool UiGlBackend::init() {
    BackendState& s = bk();
    if (s.ready) return true;
    bool ok = true;
    s.sampled = linkProgram(kSampled, ok);
    s.glyphs = linkProgram(kGlyphFragment, ok);
    s.solid = linkProgram(kSolidFragment, ok);
    s.rounded = linkProgram(kRoundedFragment, ok);
    s.outlined = linkProgram(kOutlinedFragment, ok);
    if (!ok) {
        // GL ignores a delete of program 0, so the ones that failed need no check.
        glDeleteProgram(s.outlined.id);
        glDeleteProgram(s.sampled.id);
        glDeleteProgram(s.glyphs.id);
        glDeleteProgram(s.solid.id);
        glDeleteProgram(s.rounded.id);
        s = BackendState{};
        return false;
    }
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    // The vertex array remembers the attribute layout and the index buffer, so it has to be bound
    // before both are set.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Four normalised bytes: the packed colour reaches the shader as 0 to 1, with 255 becoming
    // 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    // Unbound before any later index buffer change, which would otherwise be recorded in it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // The font atlas: each glyph's coverage, one byte a texel.
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    glGenTextures(1, &s.font);
    glBindTexture(GL_TEXTURE_2D, s.font);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are packed without gaps. With GL's default alignment of 4, a width that is not a
    // multiple of 4 would be misread: rows of 510 bytes would be taken as 512 apart, slanting the
    // glyphs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Commands that draw text carry this id, and render() compares against it to choose the glyph
    // program.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(s.font)));
    io.BackendRendererName = "tumblefist_gl";
    s.ready = true;
    return true;
}

void UiGlBackend::render(const ImDrawData& data, int pixelWidth, int pixelHeight) {
    BackendState& s = bk();
    if (!s.ready || pixelWidth <= 0 || pixelHeight <= 0 || data.TotalIdxCount == 0) {
        // The ids last for one frame even when nothing is drawn; without this the styles would
        // pile up while the window has no size.
        s.outlines.clear();
        return;
    }
    // These three are put back as they were at the end. Blending, the scissor test and the
    // bindings are not saved but left off, and the viewport stays as set here.
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                    stencil = glIsEnabled(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colours blend by source alpha, but alpha itself adds up as coverage: 0.5 drawn over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, pixelWidth, pixelHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    // Draw lists are in framebuffer pixels, origin top left.
    const float scaleX = 2.f / static_cast<float>(pixelWidth),
                scaleY = -2.f / static_cast<float>(pixelHeight);
    // Uniforms belong to their program, so the scale is set in each of them; setting it once per
    // frame spares the draw loop from doing it.
    for (const Program* p : {&s.sampled, &s.glyphs, &s.solid, &s.rounded, &s.outlined}) {
        glUseProgram(p->id);
        glUniform2f(p->scale, scaleX, scaleY);
    }
    // Both start empty, so the first command sets its program and the first one that samples binds
    // its texture.
    const Program* bound = nullptr;
    ImTextureID boundTexture = nullptr;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        // Each list replaces the buffers' contents, so its commands' index offsets count from the
        // start of that list.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx), list.IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // Callback commands are skipped, not called.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const ImVec4& clip = cmd.ClipRect;
            // An empty clip shows nothing, and a negative width or height would be a GL error.
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            // The scissor box counts from the bottom, the clip rectangle from the top: at height
            // 600, a clip from y 100 to 150 starts at 600 - 150 = 450 and is 50 high.
            glScissor(static_cast<GLint>(clip.x),
                      static_cast<GLint>(static_cast<float>(pixelHeight) - clip.w),
                      static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
            const auto id = reinterpret_cast<std::uintptr_t>(cmd.TextureId);
            const bool solid = id == kSolid || id == kRounded;
            // The first test keeps the unsigned subtraction from wrapping and rules out kRounded.
            // With three styles the ids kOutlinedFirst down to kOutlinedFirst - 2 match; a small
            // GL texture name lies far too low to.
            const bool outlined = id <= kOutlinedFirst && kOutlinedFirst - id < s.outlines.size();
            const ImTextureID tid =
                outlined ? reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(s.font)) : cmd.TextureId;
            const Program* p = id == kSolid     ? &s.solid
                               : id == kRounded ? &s.rounded
                               : outlined       ? &s.outlined
                               : id == s.font   ? &s.glyphs
                                                : &s.sampled;
            if (p != bound) glUseProgram(p->id), bound = p;
            // Solid and rounded shapes leave the bound texture alone, so text on both sides of a
            // box needs no new bind.
            if (!solid && tid != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(tid)));
                boundTexture = tid;
            }
            // Set for every outlined command, even when the program is already bound, as two
            // labels may differ in colour or width.
            if (outlined) {
                const OutlineStyle& style = s.outlines[kOutlinedFirst - id];
                glUniform4fv(p->outline, 1, style.colour);
                glUniform4fv(p->shift, 1, style.shift);
            }
            // The offset is passed in bytes: with 16-bit indices, an IdxOffset of 300 becomes 600.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    // From here on this frame's label ids are void, and the next label starts at kOutlinedFirst
    // again.
    s.outlines.clear();
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (stencil) glEnable(GL_STENCIL_TEST);
}

std::uintptr_t UiGlBackend::outlinedText(std::uint32_t outline, const float shifts[4]) {
    BackendState& s = bk();
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(outline);
    s.outlines.push_back({{c.x, c.y, c.z, c.w}, {shifts[0], shifts[1], shifts[2], shifts[3]}});
    // The newest style's index, counted down: the first label of a frame gets kOutlinedFirst, the
    // second kOutlinedFirst - 1.
    return kOutlinedFirst - (s.outlines.size() - 1);
}

void UiGlBackend::shutdown() {
    BackendState& s = bk();
    // Does nothing before a successful init() or on a second call. The GL context must still be
    // current for the deletes below.
    if (!s.ready) return;
    glDeleteProgram(s.sampled.id);
    glDeleteProgram(s.glyphs.id);
    glDeleteProgram(s.solid.id);
    glDeleteProgram(s.rounded.id);
    glDeleteProgram(s.outlined.id);
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ibo);
    glDeleteTextures(1, &s.font);
    // Clears `ready` along with the names, so init() can build everything anew.
    s = BackendState{};
}

} // namespace engine
