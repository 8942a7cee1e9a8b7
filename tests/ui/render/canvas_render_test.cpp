#include "platform/app/Window.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

using namespace engine;

// The GL driver and SDL's D-Bus connection keep allocations until the process ends; memory
// errors are still caught, only the leak report at exit is off for this program.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

struct Pixel {
    int r, g, b;
};

class CanvasRenderTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        std::string error;
        window = Window::open("canvas test", 540, 960, error);
        if (!window) GTEST_SKIP() << "no window: " << error;
        Renderer::init();
        ASSERT_TRUE(UiRenderer::init());
    }
    void TearDown() override {
        if (window) {
            UiRenderer::shutdown();
            Renderer::shutdown();
            window.reset();
        }
        Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        EngineTest::TearDown();
    }
    Pixel at(int x, int y) const { // screen pixels, origin bottom left
        std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) +
                         static_cast<std::size_t>(x)) *
                        4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    void render() {
        w = window->pixelWidth(), h = window->pixelHeight();
        Renderer::renderFrame(w, h);
        UiRenderer::draw(w, h);
        pixels = Renderer::readScreen(w, h);
        writePng(std::string(TF_BINARY_DIR) + "/ui_canvas.png", w, h, pixels);
    }
    std::unique_ptr<Window> window;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(CanvasRenderTest, DrawsTextsFillsAndTheControls) {
    auto& canvas = GameObject::create("Canvas").addComponent<Canvas>();
    Transform& root = canvas.transform();

    auto& panelGo = GameObject::create("Panel", &root);
    auto& panel = panelGo.addComponent<RectTransform>();
    panel.setAnchors({0, 1}, {1, 1});
    panel.setPivot({0.5f, 1});
    panel.setSizeDelta({-60, 300});
    panel.setAnchoredPosition({0, -40});
    auto& panelImage = panelGo.addComponent<Image>();
    panelImage.color = Color{0.1f, 0.1f, 0.15f, 0.85f};
    panelImage.cornerRadius = 40;

    auto& titleGo = GameObject::create("Title", &panelGo.transform());
    titleGo.addComponent<RectTransform>().stretchToParent();
    auto& title = titleGo.addComponent<Text>();
    title.text = "60 FPS\nПривет, боец!";
    title.fontSize = 90;
    title.color = Color{0.f, 1.f, 0.f, 1.f};
    title.outline = true;

    // A skill button filled three quarters, clockwise from the top.
    auto& skillGo = GameObject::create("Skill", &root);
    auto& skill = skillGo.addComponent<RectTransform>();
    skill.setSizeDelta({300, 300});
    auto& fill = skillGo.addComponent<Image>();
    fill.color = Color{1.f, 0.8f, 0.1f, 1.f};
    fill.cornerRadius = 150;
    fill.type = ImageType::Filled;
    fill.setFillAmount(0.75f);

    auto& missingGo = GameObject::create("Missing", &root);
    auto& missing = missingGo.addComponent<RectTransform>();
    missing.setSizeDelta({120, 120});
    missing.setAnchoredPosition({-350, 0});
    missingGo.addComponent<Image>().setSpriteFile("/nonexistent.png");

    // A loading bar at 40 %: the left part of its track is filled.
    Slider& bar = Slider::create(root, {0, -400}, {800, 60});
    bar.setValue(0.4f);

    Joystick::create(root, {260, 300});
    ScreenButton::create(root, "Fire1", "PUNCH", {-200, 300});
    ScreenButton::create(root, "Fire3", "RUN", {-480, 180}, 200);
    frames(1);
    render();

    // Centre of the screen is the skill fill's centre: three quarters filled, the top-left
    // quarter (from 9 to 12 o'clock) left empty.
    Pixel filled = at(270 + 40, 480 - 40), empty = at(270 - 40, 480 + 40);
    EXPECT_GT(filled.r, 200);
    EXPECT_GT(filled.g, 150);
    EXPECT_LT(filled.b, 80);
    EXPECT_FALSE(empty.r > 200 && empty.g > 150 && empty.b < 80);
    // The missing sprite shows magenta.
    Pixel magenta = at(270 - 175, 480);
    EXPECT_GT(magenta.r, 200);
    EXPECT_LT(magenta.g, 60);
    EXPECT_GT(magenta.b, 200);
    // The joystick handle is near white at its base's centre (130, 150), and round: the corner
    // of its bounding square shows the base.
    Pixel knob = at(130, 150), corner = at(130 - 36, 150 + 36);
    EXPECT_GT(knob.r, 200);
    EXPECT_GT(knob.b, 200);
    EXPECT_LT(corner.r, 200);
    // The bar spans x 70..470 at y 280: filled orange to about x 230, dark after it.
    Pixel barFilled = at(150, 280), barEmpty = at(350, 280);
    EXPECT_GT(barFilled.r, 200);
    EXPECT_LT(barEmpty.r, 100);
    // Green text pixels in the panel.
    int green = 0;
    for (int y = 960 - 20 - 150; y < 960 - 20; ++y)
        for (int x = 30; x < 510; ++x) {
            Pixel p = at(x, y);
            if (p.g > 200 && p.r < 80 && p.b < 80) ++green;
        }
    EXPECT_GT(green, 500);
}

// Round shapes have a soft rim one pixel wide at their true size, also when turned: every pixel
// whose centre lies more than a pixel inside is the shape's colour, more than a pixel outside the
// backdrop's, and right on the rim a blend of the two.
TEST_F(CanvasRenderTest, RoundShapesHaveASoftRimAtTheirTrueSize) {
    auto& canvas = GameObject::create("Canvas").addComponent<Canvas>();
    Transform& root = canvas.transform();
    auto& backdropGo = GameObject::create("Backdrop", &root);
    backdropGo.addComponent<RectTransform>().stretchToParent();
    backdropGo.addComponent<Image>().color = Color{0.f, 0.f, 0.f, 1.f};

    struct Shape {
        const char* name;
        Vec2 position, size;
        float radius, turn;
    };
    const Shape shapes[] = {
        {"circle", {0, 500}, {200, 200}, 100, 0},
        {"rounded bar", {0, 0}, {400, 160}, 40, 0},
        {"turned rounded bar", {0, -500}, {400, 160}, 40, 30},
        {"radius beyond the half height", {-300, -100}, {120, 80}, 300, 0},
    };
    std::vector<RectTransform*> rects;
    for (const Shape& shape : shapes) {
        auto& go = GameObject::create(shape.name, &root);
        auto& rect = go.addComponent<RectTransform>();
        rect.setSizeDelta(shape.size);
        rect.setAnchoredPosition(shape.position);
        go.transform().setLocalEulerAngles({0, 0, shape.turn});
        auto& image = go.addComponent<Image>();
        image.color = Color{1.f, 1.f, 1.f, 1.f};
        image.cornerRadius = shape.radius;
        rects.push_back(&rect);
    }
    frames(1);
    render();

    for (std::size_t k = 0; k < std::size(shapes); ++k) {
        SCOPED_TRACE(shapes[k].name);
        const Shape& shape = shapes[k];
        const RectTransform& rect = *rects[k];
        const Vec2 half = shape.size * 0.5f;
        const float radius = std::min({shape.radius, half.x, half.y});
        // Signed distance from the rim in canvas units (negative inside).
        auto rimDistance = [&](Vec2 local) {
            const Vec2 q = glm::abs(local) - (half - radius);
            return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
        };
        const Vec2 middle = (rect.localMin() + rect.localMax()) * 0.5f;
        const ScreenRect box = rect.screenRect();
        const int margin = shape.turn != 0 ? 40 : 4; // a turned bar reaches past its unturned rectangle
        int inside = 0, outside = 0, rim = 0;
        for (int y = static_cast<int>(box.y) - margin; y < static_cast<int>(box.y + box.height) + margin; ++y)
            for (int x = static_cast<int>(box.x) - margin; x < static_cast<int>(box.x + box.width) + margin;
                 ++x) {
                const Vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const Vec2 local = rect.screenToLocal(centre) - middle;
                const float unitsPerPixel = glm::length(rect.screenToLocal(centre + Vec2(1.f, 0.f)) - local);
                const float d = rimDistance(local) / unitsPerPixel; // in pixels
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const int value = at(x, y).g;
                if (d < -1.f) {
                    ++inside;
                    EXPECT_GE(value, 245) << "inside at " << x << "," << y;
                } else if (d > 1.f) {
                    ++outside;
                    EXPECT_LE(value, 10) << "outside at " << x << "," << y;
                } else if (std::abs(d) < 0.25f) {
                    ++rim;
                    EXPECT_TRUE(value > 40 && value < 215) << "rim at " << x << "," << y << ": " << value;
                }
            }
        EXPECT_GT(inside, 1000);
        EXPECT_GT(outside, 100);
        EXPECT_GT(rim, 50);
    }
}

// An outlined label looks like its text drawn four times in the outline colour, shifted left,
// right, up and down by the outline width, with the fill over them.
TEST_F(CanvasRenderTest, OutlinedTextLooksLikeFourShiftedCopiesUnderTheFill) {
    auto& canvas = GameObject::create("Canvas").addComponent<Canvas>();
    Transform& root = canvas.transform();
    auto& backdropGo = GameObject::create("Backdrop", &root);
    backdropGo.addComponent<RectTransform>().stretchToParent();
    backdropGo.addComponent<Image>().color = Color{0.45f, 0.5f, 0.55f, 1.f};

    const Color fill{1.f, 0.9f, 0.2f, 1.f}, outline{0.1f, 0.f, 0.2f, 1.f};
    const float width = 4.f;
    auto label = [&](Vec2 position, Color colour, bool outlined) {
        auto& go = GameObject::create("Label", &root);
        auto& rect = go.addComponent<RectTransform>();
        rect.setSizeDelta({420, 120});
        rect.setAnchoredPosition(position);
        auto& text = go.addComponent<Text>();
        text.text = "Ag8 Жы";
        text.fontSize = 70;
        text.style = FontStyle::Bold;
        text.color = colour;
        text.outline = outlined;
        text.outlineColor = outline;
        text.outlineWidth = width;
        return &rect;
    };
    // The reference is 500 canvas units (a whole number of pixels) to the right of the label.
    RectTransform* outlined = label({-250, 0}, fill, true);
    for (Vec2 d : {Vec2(width, 0), Vec2(-width, 0), Vec2(0, width), Vec2(0, -width)})
        label(Vec2(250, 0) + d, outline, false);
    RectTransform* reference = label({250, 0}, fill, false);
    frames(1);
    render();

    const ScreenRect a = outlined->screenRect(), b = reference->screenRect();
    const int dx = static_cast<int>(std::lround(b.x - a.x));
    ASSERT_EQ(std::lround(b.y - a.y), 0);
    int boxPixels = 0, dark = 0, differing = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(a.y + a.height); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(a.x + a.width); ++x) {
            const Pixel p = at(x, y), q = at(x + dx, y);
            ++boxPixels;
            dark += p.r < 60 && p.g < 40;
            const int diff = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            differing += diff > 12;
        }
    EXPECT_GT(dark, 400); // the outline is there
    // A few edge pixels may differ: the one quad's reads run softly past a glyph's box, where a
    // shifted copy stops at it.
    EXPECT_LT(differing, boxPixels / 50) << "of " << boxPixels;
}

} // namespace
