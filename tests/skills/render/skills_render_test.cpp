// Every skill in action as the player sees it, in a real window: each skin's skill is started from
// the button on a real level and the frame is compared with the one just before the tap. The
// sixteen frames are put together into one contact sheet (skills_sheet.png in the build folder).
#include "../SkillFixture.h"

#include "game/skills/NinjaSkill.h"
#include "platform/app/Window.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiRenderer.h"

#include <cstdlib>

// The system's D-Bus library (used by SDL's video start-up) keeps an allocation until the
// process exits; not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

class SkillsRenderTest : public SkillTest {
  protected:
    static constexpr int kWidth = 480, kHeight = 800;
    void SetUp() override {
        SkillTest::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        std::string error;
        static engine::Window* shared = engine::Window::open("skills test", kWidth, kHeight, error).release();
        window = shared;
        if (!window) GTEST_SKIP() << "no window could be opened";
        engine::Renderer::init();
        engine::UiRenderer::init();
    }
    void TearDown() override {
        if (window) {
            world().reset();
            engine::UiRenderer::shutdown();
            engine::Renderer::shutdown();
        }
        engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        SkillTest::TearDown();
    }
    std::vector<std::uint8_t> render(int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            w = window->pixelWidth(), h = window->pixelHeight();
            engine::Renderer::renderFrame(w, h);
            engine::UiRenderer::draw(w, h);
        }
        return engine::Renderer::readScreen(w, h);
    }
    // Share of pixels that changed clearly between two frames.
    double changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) const {
        std::size_t diff = 0, n = std::min(a.size(), b.size()) / 4;
        for (std::size_t i = 0; i < n; ++i) {
            int d = std::abs(a[i * 4] - b[i * 4]) + std::abs(a[i * 4 + 1] - b[i * 4 + 1]) +
                    std::abs(a[i * 4 + 2] - b[i * 4 + 2]);
            diff += d > 40;
        }
        return n ? static_cast<double>(diff) / static_cast<double>(n) : 0.0;
    }
    engine::Window* window = nullptr;
    int w = 0, h = 0;
};

// Frames to let each skill act before the picture, by skin id.
constexpr int kActFrames[16] = {20, 20, 30, 25, 20, 25, 20, 20, 12, 40, 22, 4, 34, 70, 90, 40};

TEST_F(SkillsRenderTest, EverySkillIsVisibleInAction) {
    const int cols = 4, rows = 4, shrink = 2;
    int tileW = 0, tileH = 0;
    std::vector<std::uint8_t> sheet;
    for (int skin = 0; skin < 16; ++skin) {
        SCOPED_TRACE(skin);
        engine::Prefs::setInt("SkinSkill" + std::to_string(skin), 1);
        engine::Time::setTimeScale(1.f);
        play(1, skin);
        if (skin == 1 || skin == 0 || skin == 2 || skin == 3 || skin == 4 || skin == 6 || skin == 7) {
            // Close-combat skills show on the player: stand it in front of an enemy first.
            engine::Vec3 e = enemy(0).bodyTransform()->position();
            teleportFighter(*FighterController::Main, e + engine::Vec3(0, 0, -1.2f));
        }
        std::vector<std::uint8_t> before = render(6);
        tapWhenReady();
        std::vector<std::uint8_t> after = render(kActFrames[skin]);
        EXPECT_GT(changed(before, after), 0.002) << "the skill shows on screen";
        if (sheet.empty()) {
            tileW = w / shrink, tileH = h / shrink;
            sheet.assign(static_cast<std::size_t>(tileW * cols * tileH * rows * 4), 0);
        }
        int cx = skin % cols, cy = skin / cols;
        for (int y = 0; y < tileH; ++y)
            for (int x = 0; x < tileW; ++x)
                for (int c = 0; c < 4; ++c) {
                    std::size_t from = (static_cast<std::size_t>(y * shrink) * static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(x * shrink)) *
                                           4 +
                                       static_cast<std::size_t>(c);
                    std::size_t to =
                        (static_cast<std::size_t>(cy * tileH + y) * static_cast<std::size_t>(tileW * cols) +
                         static_cast<std::size_t>(cx * tileW + x)) *
                            4 +
                        static_cast<std::size_t>(c);
                    sheet[to] = after[from];
                }
        realSeconds(9.f); // let the skill end before the next scene
    }
    EXPECT_TRUE(engine::writePng(std::string(TF_BINARY_DIR) + "/skills_sheet.png", tileW * cols, tileH * rows,
                                 sheet));
}

} // namespace
