#include "platform/ui/UiRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiGlBackend.h"

#include "platform/render/GlApi.h"
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <utility>

namespace engine {
namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr float kFontBakeSize = 48.f; // glyphs are baked once at this size and scaled

struct RendererState {
    bool ready = false;
    bool fontsLoaded = false;
    ImFont* fonts[2] = {nullptr, nullptr}; // normal, bold
    Vec2 pixelsPerScreenUnit{1.f};
    Vec2 viewportOrigin{0.f}; // the screen's bottom left corner in the drawable (after the bars)
    float pixelHeight = 0;
    std::string overlayText; // drawn over everything, top left
};

// One for the process, as ImGui's context and its font atlas are (one window per process).
RendererState& st() {
    static RendererState s;
    return s;
}

ImFont* loadFont(const char* file) {
    ImGuiIO& io = ImGui::GetIO();
    std::string path = std::string(kFontDir) + file;
    if (!std::filesystem::exists(path)) {
        log::warning(std::string("Font not found: ") + path + " (using the built-in font)");
        return nullptr;
    }
    ImFontConfig config;
    config.OversampleH = 2;
    // Latin and Cyrillic, and the dashes, quotes and ellipsis the texts use ("PAUSED — tap ...").
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0400, 0x052F, 0x2010, 0x2027,
                                     0x2DE0, 0x2DFF, 0xA640, 0xA69F, 0};
    return io.Fonts->AddFontFromFileTTF(path.c_str(), kFontBakeSize, &config, ranges);
}

ImU32 toU32(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Screen pixels (origin bottom left) to framebuffer pixels (origin top left).
ImVec2 toFramebuffer(Vec2 screen) {
    const RendererState& s = st();
    return ImVec2(s.viewportOrigin.x + screen.x * s.pixelsPerScreenUnit.x,
                  s.pixelHeight - (s.viewportOrigin.y + screen.y * s.pixelsPerScreenUnit.y));
}

ImVec2 toFramebuffer(const Transform& t, Vec2 local) {
    return toFramebuffer(Vec2(t.transformPoint(Vec3(local, 0.f))));
}

const ImTextureID kSolidShapes = reinterpret_cast<ImTextureID>(UiGlBackend::kSolid);
const ImTextureID kRoundedShapes = reinterpret_cast<ImTextureID>(UiGlBackend::kRounded);

ImTextureID textureOf(const Sprite& sprite) {
    if (!sprite.texture()) {
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sprite.width(), sprite.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     sprite.pixels().data());
        sprite.setTexture(tex);
    }
    return reinterpret_cast<ImTextureID>(sprite.texture());
}

void deleteTexture(std::uintptr_t handle) {
    if (!st().ready) return;
    auto tex = static_cast<GLuint>(handle);
    glDeleteTextures(1, &tex);
}

// A fan of triangles (first point the centre) or a convex polygon, textured by the position of
// each point inside [lo, hi] (sprite v runs top to bottom).
void addFan(ImDrawList& dl, const Transform& t, const std::vector<Vec2>& pts, Vec2 lo, Vec2 hi, ImU32 col,
            bool textured) {
    if (pts.size() < 3) return;
    int n = static_cast<int>(pts.size());
    dl.PrimReserve((n - 2) * 3, n);
    auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
    ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    for (Vec2 p : pts) {
        Vec2 f = (p - lo) / glm::max(hi - lo, Vec2(1e-6f));
        dl.PrimWriteVtx(toFramebuffer(t, p), textured ? ImVec2(f.x, 1.f - f.y) : white, col);
    }
    for (int i = 1; i + 1 < n; ++i) {
        dl.PrimWriteIdx(base);
        dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
}

// The outline of a rectangle with rounded corners, counter-clockwise in local units.
std::vector<Vec2> roundedOutline(Vec2 lo, Vec2 hi, float radius) {
    radius = std::min({radius, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    if (radius <= 0.f) return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    std::vector<Vec2> out;
    const Vec2 centres[4] = {{hi.x - radius, lo.y + radius},
                             {hi.x - radius, hi.y - radius},
                             {lo.x + radius, hi.y - radius},
                             {lo.x + radius, lo.y + radius}};
    constexpr int kSteps = 10;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= kSteps; ++i) {
            float a = (-90.f + 90.f * float(c) + 90.f * float(i) / float(kSteps)) * math::kDeg2Rad;
            out.push_back(centres[c] + radius * Vec2(std::cos(a), std::sin(a)));
        }
    return out;
}

// A rectangle with rounded corners (a circle when the radius is half its size) as up to nine
// patches: four corners, the straight edges between them and the middle, reaching a little past
// the rim for the soft edge. Each vertex's uv is its offset from the nearest corner circle's
// centre in radii (see UiGlBackend::kRounded). Returns false (and draws nothing) when the radius is
// under two pixels, where the plain polygon is as cheap.
bool addRounded(ImDrawList& dl, const Transform& t, Vec2 lo, Vec2 hi, float radius, ImU32 col) {
    radius = std::min({radius, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    const ImVec2 origin = toFramebuffer(t, lo), unitX = toFramebuffer(t, lo + Vec2(1.f, 0.f)),
                 unitY = toFramebuffer(t, lo + Vec2(0.f, 1.f));
    // Framebuffer pixels per local unit (the smaller of the two directions).
    const float scale = std::min(std::hypot(unitX.x - origin.x, unitX.y - origin.y),
                                 std::hypot(unitY.x - origin.x, unitY.y - origin.y));
    if (!(radius * scale >= 2.f)) return false;
    const float reach = 0.75f / scale; // past the rim, in local units: the fringe is half a pixel
    const float xs[4] = {lo.x - reach, lo.x + radius, hi.x - radius, hi.x + reach};
    const float ys[4] = {lo.y - reach, lo.y + radius, hi.y - radius, hi.y + reach};
    const float rim = (radius + reach) / radius;
    const float uvs[4] = {-rim, 0.f, 0.f, rim};
    // Columns and rows of no width (a circle has no straight parts) are left out.
    const bool keepX[3] = {true, xs[2] - xs[1] > 1e-4f, true}, keepY[3] = {true, ys[2] - ys[1] > 1e-4f, true};
    int quads = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            quads += keepX[i] && keepY[j];
    dl.PushTextureID(kRoundedShapes);
    dl.PrimReserve(quads * 6, 16);
    const auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            dl.PrimWriteVtx(toFramebuffer(t, Vec2(xs[i], ys[j])), ImVec2(uvs[i], uvs[j]), col);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (!keepX[i] || !keepY[j]) continue;
            const auto a = static_cast<ImDrawIdx>(base + j * 4 + i);
            const auto b = static_cast<ImDrawIdx>(a + 1), c = static_cast<ImDrawIdx>(a + 5),
                       d = static_cast<ImDrawIdx>(a + 4);
            dl.PrimWriteIdx(a);
            dl.PrimWriteIdx(b);
            dl.PrimWriteIdx(c);
            dl.PrimWriteIdx(a);
            dl.PrimWriteIdx(c);
            dl.PrimWriteIdx(d);
        }
    dl.PopTextureID();
    return true;
}

// Radial fill of a round shape: a fan whose rim follows the ellipse inside [lo, hi].
std::vector<Vec2> ellipseFan(Vec2 lo, Vec2 hi, int origin, float amount, bool clockwise) {
    static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
    Vec2 c = (lo + hi) * 0.5f, r = (hi - lo) * 0.5f;
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = amount * 360.f * (clockwise ? -1.f : 1.f);
    int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / 5.f)));
    std::vector<Vec2> fan{c};
    for (int i = 0; i <= steps; ++i) {
        float a = (start + sweep * static_cast<float>(i) / static_cast<float>(steps)) * math::kDeg2Rad;
        fan.push_back(c + r * Vec2(std::cos(a), std::sin(a)));
    }
    return fan;
}

void drawImage(ImDrawList& dl, const Image& image) {
    const RectTransform* rect = image.getComponent<RectTransform>();
    if (!rect) return;
    Color color = image.effectiveColor();
    if (color.a <= 0.f) return;
    ImU32 col = toU32(color);
    const Transform& t = image.transform();
    Vec2 lo = rect->localMin(), hi = rect->localMax();
    const Sprite* sprite = image.sprite.get();
    if (sprite && image.preserveAspect && sprite->height() > 0) {
        float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        Vec2 size = hi - lo, c = (lo + hi) * 0.5f;
        Vec2 fit = size.x / size.y > aspect ? Vec2(size.y * aspect, size.y) : Vec2(size.x, size.x / aspect);
        lo = c - fit * 0.5f, hi = c + fit * 0.5f;
    }
    bool filled = image.type == ImageType::Filled && image.fillAmount() < 1.f;
    bool round = !sprite && image.cornerRadius >= std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f - 0.01f;
    std::vector<Vec2> pts;
    if (filled && image.fillMethod == FillMethod::Radial360 && round)
        pts = image.fillAmount() > 0
                  ? ellipseFan(lo, hi, image.fillOrigin, image.fillAmount(), image.fillClockwise)
                  : std::vector<Vec2>{};
    else if (filled)
        pts =
            fillPolygon(lo, hi, image.fillMethod, image.fillOrigin, image.fillAmount(), image.fillClockwise);
    if (sprite) {
        dl.PushTextureID(textureOf(*sprite));
        if (!filled) pts = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        addFan(dl, t, pts, lo, hi, col, true);
        dl.PopTextureID();
        return;
    }
    if (!filled && addRounded(dl, t, lo, hi, image.cornerRadius, col)) return;
    dl.PushTextureID(kSolidShapes);
    if (!filled) {
        std::vector<ImVec2> poly;
        for (Vec2 p : roundedOutline(lo, hi, image.cornerRadius))
            poly.push_back(toFramebuffer(t, p));
        // Counter-clockwise in screen space is clockwise once y points down.
        dl.AddConvexPolyFilled(poly.data(), static_cast<int>(poly.size()), col);
    } else {
        addFan(dl, t, pts, lo, hi, col, false);
    }
    dl.PopTextureID();
}

// The baked fonts (loaded on first use, also without a GPU for text layout).
ImFont* fontFor(FontStyle style) {
    RendererState& s = st();
    if (!s.fontsLoaded) {
        s.fontsLoaded = true;
        if (!ImGui::GetCurrentContext()) ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.Fonts->TexGlyphPadding = UiGlBackend::kGlyphPadding;
        s.fonts[0] = loadFont("DejaVuSans.ttf");
        s.fonts[1] = s.fonts[0] ? loadFont("DejaVuSans-Bold.ttf") : nullptr;
        if (!s.fonts[0]) s.fonts[0] = io.Fonts->AddFontDefault();
        io.Fonts->Build();
    }
    ImFont* f = s.fonts[style == FontStyle::Bold ? 1 : 0];
    return f ? f : s.fonts[0];
}

// Breaks text into lines no wider than wrapWidth (0: only at line breaks). Lines break only
// between words or at '\n': a word wider than the box keeps a line of its own (best fit then
// shrinks the size until it fits).
void breakLines(const ImFont& font, float size, std::string_view text, float wrapWidth, TextLayout& out) {
    out.lines.clear();
    out.widths.clear();
    auto width = [&](const std::string& s) { return font.CalcTextSizeA(size, FLT_MAX, 0.f, s.c_str()).x; };
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = std::min(text.find('\n', start), text.size());
        std::string line;
        for (std::size_t at = start; at < nl;) {
            std::size_t next = std::min(text.find(' ', at), nl);
            std::string word(text.substr(at, next - at));
            at = next + 1;
            if (word.empty()) continue;
            if (line.empty()) {
                line = std::move(word);
            } else if (wrapWidth > 0 && width(line + ' ' + word) > wrapWidth) {
                out.widths.push_back(width(line));
                out.lines.push_back(std::exchange(line, std::move(word)));
            } else {
                line += ' ' + word;
            }
        }
        out.widths.push_back(width(line));
        out.lines.push_back(std::move(line));
        if (nl >= text.size()) break;
        start = nl + 1;
    }
    out.fontSize = size;
    out.height = static_cast<float>(out.lines.size()) * size;
}

// Atlas uv per framebuffer pixel for text of `size` pixels (0 without a usable glyph).
Vec2 uvPerPixel(const ImFont& font, float size) {
    const ImFontGlyph* glyph = font.FindGlyphNoFallback('M');
    if (!glyph || glyph->X1 <= glyph->X0 || glyph->Y1 <= glyph->Y0 || size <= 0.f) return Vec2(0.f);
    const float bakeUnitsPerPixel = font.FontSize / size;
    return Vec2(bakeUnitsPerPixel * (glyph->U1 - glyph->U0) / (glyph->X1 - glyph->X0),
                bakeUnitsPerPixel * (glyph->V1 - glyph->V0) / (glyph->Y1 - glyph->Y0));
}

// ImGui places text at whole pixels, cutting the fraction off.
float toWholePixel(float v) {
    return static_cast<float>(static_cast<int>(v));
}

// One line of outlined text as a single quad per glyph (see UiGlBackend::outlinedText): the
// fill's glyph quads grown by the outline on every side. The outline copies sit where ImGui would
// place the text shifted by the outline width, so the look is that of the four copies. Returns
// false (and draws nothing) when the outline's reads would reach past the atlas's padding.
bool addOutlinedLine(ImDrawList& dl, const ImFont& font, float size, ImVec2 at, std::string_view line,
                     ImU32 fill, ImU32 outline, float width) {
    const Vec2 uv = uvPerPixel(font, size);
    const float x = toWholePixel(at.x), y = toWholePixel(at.y);
    // How far the copies moved right, left, down and up, in whole pixels.
    const float moved[4] = {toWholePixel(at.x + width) - x, x - toWholePixel(at.x - width),
                            toWholePixel(at.y + width) - y, y - toWholePixel(at.y - width)};
    const float most = *std::max_element(std::begin(moved), std::end(moved));
    const ImFontAtlas* atlas = font.ContainerAtlas;
    // Quads grow by a move and the reads go one move further.
    const float reach =
        2.f * most *
        std::max(uv.x * static_cast<float>(atlas->TexWidth), uv.y * static_cast<float>(atlas->TexHeight));
    if (uv.x <= 0.f || reach > static_cast<float>(UiGlBackend::kGlyphPadding) - 1.f) return false;
    if (!dl.CmdBuffer.empty() && dl.CmdBuffer.back().ElemCount > 0) dl.AddDrawCmd();
    const int first = dl.VtxBuffer.Size;
    dl.AddText(&font, size, at, fill, line.data(), line.data() + line.size());
    if (dl.VtxBuffer.Size == first) return true;
    for (int q = first; q + 3 < dl.VtxBuffer.Size; q += 4) {
        ImDrawVert* v = &dl.VtxBuffer[q];
        const ImVec2 centre((v[0].pos.x + v[2].pos.x) * 0.5f, (v[0].pos.y + v[2].pos.y) * 0.5f);
        for (int k = 0; k < 4; ++k) {
            const float dx = v[k].pos.x > centre.x ? moved[0] : -moved[1];
            const float dy = v[k].pos.y > centre.y ? moved[2] : -moved[3];
            v[k].pos.x += dx;
            v[k].pos.y += dy;
            v[k].uv.x += dx * uv.x;
            v[k].uv.y += dy * uv.y;
        }
    }
    const float shifts[4] = {moved[0] * uv.x, moved[1] * uv.x, moved[2] * uv.y, moved[3] * uv.y};
    dl.CmdBuffer.back().TextureId = reinterpret_cast<ImTextureID>(UiGlBackend::outlinedText(outline, shifts));
    dl.AddDrawCmd();
    return true;
}

void drawText(ImDrawList& dl, const Text& label) {
    const RectTransform* rect = label.getComponent<RectTransform>();
    ImFont* font = fontFor(label.style);
    if (!rect || !font || label.text.empty()) return;
    Color color = label.effectiveColor();
    if (color.a <= 0.f) return;
    const Transform& t = label.transform();
    float unit = t.lossyScale().y * st().pixelsPerScreenUnit.y; // framebuffer pixels per canvas unit
    Vec2 lo = rect->localMin(), hi = rect->localMax();
    TextLayout layout = UiRenderer::layoutText(label, hi - lo);
    Vec2 box = (hi - lo) * unit;
    float size = layout.fontSize * unit;
    int a = static_cast<int>(label.alignment);
    int col = a % 3, row = a / 3; // column: left/centre/right; row: upper/middle/lower
    // Text stays upright: a turned label (a number on a spinning wheel) is drawn level, centred
    // on where its turned rectangle's centre is.
    ImVec2 centre = toFramebuffer(t, (lo + hi) * 0.5f);
    ImVec2 topLeft(centre.x - box.x * 0.5f, centre.y - box.y * 0.5f);
    float blockHeight = layout.height * unit;
    float y = topLeft.y + (row == 0 ? 0.f : row == 1 ? (box.y - blockHeight) * 0.5f : box.y - blockHeight);
    ImU32 fill = toU32(color);
    Color oc = label.outlineColor;
    oc.a *= color.a;
    ImU32 outline = toU32(oc);
    float ow = label.outlineWidth * unit;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i];
        float width = layout.widths[i] * unit;
        float x = topLeft.x + (col == 0 ? 0.f : col == 1 ? (box.x - width) * 0.5f : box.x - width);
        // The outline: the text in the outline colour shifted left, right, up and down under the
        // fill. Four copies look the same as eight at these widths (the glyphs' soft edges fill the
        // corners) and cost half the software rasteriser's time; one quad per glyph that reads the
        // four copies costs less again.
        if (label.outline && ow > 0 &&
            addOutlinedLine(dl, *font, size, ImVec2(x, y), line, fill, outline, ow)) {
            y += size;
            continue;
        }
        if (label.outline && ow > 0) {
            const ImVec2 shifts[4] = {{ow, 0.f}, {-ow, 0.f}, {0.f, ow}, {0.f, -ow}};
            for (const ImVec2& d : shifts)
                dl.AddText(font, size, ImVec2(x + d.x, y + d.y), outline, line.data(),
                           line.data() + line.size());
        }
        dl.AddText(font, size, ImVec2(x, y), fill, line.data(), line.data() + line.size());
        y += size;
    }
}

void drawTree(ImDrawList& dl, const Transform& t) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()))
            drawImage(dl, *image);
        else if (auto* text = dynamic_cast<const Text*>(c.get()))
            drawText(dl, *text);
    }
    for (const Transform* child : t.children())
        drawTree(dl, *child);
}

// The focus frame: a bright ring with a dark edge around the button that keyboard and gamepad
// act on, clear over light and dark screens alike; only for players on keys or a gamepad.
// The frame goes round what the button shows outside its own rectangle too (a badge on its
// corner), so that it never covers a part of the button.
void growByShownImages(const Transform& t, ScreenRect& r) {
    for (const Transform* child : t.children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        const Image* image = child->gameObject().getComponent<Image>();
        const RectTransform* rect = child->gameObject().getComponent<RectTransform>();
        if (image && rect && image->enabled() && image->effectiveColor().a > 0.01f) {
            const ScreenRect c = rect->screenRect();
            const float x1 = std::max(r.x + r.width, c.x + c.width),
                        y1 = std::max(r.y + r.height, c.y + c.height);
            r.x = std::min(r.x, c.x);
            r.y = std::min(r.y, c.y);
            r.width = x1 - r.x;
            r.height = y1 - r.y;
        }
        growByShownImages(*child, r);
    }
}

void drawFocusFrame(ImDrawList& dl) {
    const Button* button = UiFocus::focused();
    if (!button || !UiFocus::frameShown() || !button->gameObject().activeInHierarchy()) return;
    const auto around = UiRenderer::focusFrameRect(*button);
    if (!around) return;
    const ScreenRect r = *around;
    const float width = std::max(3.f, st().pixelHeight * 0.006f);
    const ImVec2 topLeft = toFramebuffer(Vec2(r.x, r.y + r.height));
    const ImVec2 bottomRight = toFramebuffer(Vec2(r.x + r.width, r.y));
    const float pad = width * 1.5f;
    const ImVec2 a(topLeft.x - pad, topLeft.y - pad), b(bottomRight.x + pad, bottomRight.y + pad);
    const float rounding = std::min(b.x - a.x, b.y - a.y) * 0.3f;
    dl.PushTextureID(kSolidShapes);
    dl.AddRect(a, b, IM_COL32(20, 10, 0, 220), rounding, 0, width * 2.f);
    dl.AddRect(a, b, IM_COL32(255, 230, 40, 255), rounding, 0, width);
    dl.PopTextureID();
}

} // namespace

bool UiRenderer::init() {
    RendererState& s = st();
    if (s.ready) return true;
    fontFor(FontStyle::Normal);
    if (!UiGlBackend::init()) {
        log::error("UI renderer: the OpenGL backend could not start");
        return false;
    }
    Sprite::setTextureDeleter(&deleteTexture);
    s.ready = true;
    return true;
}

bool UiRenderer::initialized() {
    return st().ready;
}

void UiRenderer::draw(int pixelWidth, int pixelHeight) {
    RendererState& s = st();
    if (!s.ready || pixelWidth <= 0 || pixelHeight <= 0) return;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    io.DeltaTime = std::max(1e-4f, Time::unscaledDeltaTime());
    s.pixelHeight = static_cast<float>(pixelHeight);
    // The canvases fill the screen's letterboxed viewport, as the scene does; nothing of them
    // spills onto the bars.
    const ScreenRect view = Screen::viewportIn(pixelWidth, pixelHeight);
    s.viewportOrigin = Vec2(view.x, view.y);
    s.pixelsPerScreenUnit = Vec2(view.width / static_cast<float>(std::max(1, Screen::width())),
                                 view.height / static_cast<float>(std::max(1, Screen::height())));
    ImGui::NewFrame();
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    const float top = static_cast<float>(pixelHeight) - view.y - view.height;
    dl.PushClipRect(ImVec2(view.x, top), ImVec2(view.x + view.width, top + view.height));
    for (Canvas* canvas : Canvas::activeCanvases()) {
        canvas->layout();
        drawTree(dl, canvas->transform());
    }
    drawFocusFrame(dl);
    dl.PopClipRect();
    if (!s.overlayText.empty()) {
        ImDrawList& overlay = *ImGui::GetForegroundDrawList();
        const float size = std::max(14.f, static_cast<float>(pixelHeight) / 40.f);
        const ImVec2 at(size * 0.5f, size * 0.5f);
        const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, s.overlayText.c_str());
        overlay.PushTextureID(kSolidShapes);
        overlay.AddRectFilled(ImVec2(at.x - 4, at.y - 2), ImVec2(at.x + extent.x + 4, at.y + extent.y + 2),
                              IM_COL32(0, 0, 0, 160), 4.f);
        overlay.PopTextureID();
        overlay.AddText(ImGui::GetFont(), size, at, IM_COL32(255, 255, 255, 255), s.overlayText.c_str());
    }
    ImGui::Render();
    UiGlBackend::render(*ImGui::GetDrawData(), pixelWidth, pixelHeight);
}

void UiRenderer::setOverlayText(std::string text) {
    st().overlayText = std::move(text);
}

TextLayout UiRenderer::layoutText(const Text& label, Vec2 box) {
    TextLayout out;
    ImFont* font = fontFor(label.style);
    if (!font) return out;
    float size = std::max(1.f, label.bestFit && label.maxSize > 0.f ? label.maxSize : label.fontSize);
    float floor = std::max(1.f, std::min(label.minSize, size));
    // Best fit never shrinks a text below what a player can read on this screen.
    if (const Canvas* canvas = label.attached() ? label.gameObject().getComponentInParent<Canvas>() : nullptr)
        floor = std::max(floor, std::min(size, canvas->pointsToUnits(Canvas::kMinTextPoints)));
    for (;;) {
        breakLines(*font, size, label.text, label.wrap ? box.x : 0.f, out);
        float widest = out.widths.empty() ? 0.f : *std::max_element(out.widths.begin(), out.widths.end());
        bool fits = out.height <= box.y + 1e-3f && widest <= box.x + 1e-3f;
        if (!label.bestFit || fits || size <= floor) break;
        size = std::max(floor, size - std::max(0.5f, size * 0.05f));
    }
    return out;
}

std::optional<ScreenRect> UiRenderer::focusFrameRect(const Button& button) {
    const RectTransform* rect = button.getComponent<RectTransform>();
    if (!rect) return std::nullopt;
    ScreenRect r = rect->screenRect();
    growByShownImages(button.transform(), r);
    return r;
}

bool UiRenderer::hasGlyph(char32_t codepoint) {
    ImFont* font = fontFor(FontStyle::Normal);
    return font && font->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

void UiRenderer::shutdown() {
    RendererState& s = st();
    if (!s.ready) return;
    UiGlBackend::shutdown();
    ImGui::DestroyContext();
    s = RendererState{};
}

} // namespace engine
