// Screen layouts as data: what a layout file may say (bounded, unknown keys refused, one message
// naming the file and the field), and a laid-out element taking its landscape placement when the
// screen turns and its portrait one when it turns back.
#include "platform/assets/ContentReader.h"
#include "platform/assets/UiLayout.h"
#include "platform/core/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"

#include <string>

using namespace engine;

namespace {

// Checks layouts from text to placed objects. refusal() parses a layout and returns the message it
// is rejected with, the orientation test creates objects from a parsed layout and resizes the
// screen under them, and the last test reads the layouts shipped with the game. The screen size is
// shared static state, so TearDown puts the default back before the base class cleans up;
// otherwise a resized screen would carry over into later tests.
class UiLayoutTest : public tftest::EngineTest {
  protected:
    void TearDown() override {
        Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        EngineTest::TearDown();
    }
    // The message `text` is refused with ("" when it is read); the game knows the text ids of `known`.
    static std::string refusal(const std::string& text, const std::string& known = "SID_PLAY") {
        try {
            // The callback stands for the game's text table: an id counts as known only when it
            // equals `known`. That separates "Play", which has the wrong form, from SID_PLAY_NOW,
            // which has the right form but is in no table.
            UiLayout::fromText("ui/test.json", text, [&](const std::string& id) { return id == known; });
        } catch (const ContentError& e) {
            return e.message();
        }
        return "";
    }
};

TEST_F(UiLayoutTest, ABrokenLayoutIsRefusedWithTheFileTheFieldAndTheReason) {
    // The loop runs to kMaxElements inclusive, one element over the limit: 257 entries for the 256
    // in the message. The names e0, e1 and so on differ, so a duplicate name cannot be the reason
    // for the refusal.
    const std::string many = [] {
        std::string list;
        for (std::size_t i = 0; i <= UiLayout::kMaxElements; ++i)
            list +=
                (i ? "," : "") + std::string(R"({"name": "e)") + std::to_string(i) + R"(", "size": [1, 1]})";
        return R"({"elements": [)" + list + "]}";
    }();
    // Pairs of a layout and the part of its message after the file name; an empty second part
    // means the layout must be accepted. The text element that wrongly has an image also carries a
    // fontSize, so that the missing size is not what gets reported. The picture cases need
    // ui/lock.png to exist in content/ and ui/no-such.png not to.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"elements": [{"name": "A", "size": [1, 1], "colour": "#fff"}]})",
         "elements[0].colour: is not a known field"},
        {R"({"elements": [{"name": "A", "size": [1, 1], "landscape": {"kind": "text"}}]})",
         "elements[0].landscape.kind: is not a known field"},
        {R"({"elements": [{"name": "A", "kind": "slider", "size": [1, 1]}]})",
         "elements[0].kind: must be rect, image, text or button, not 'slider'"},
        {R"({"elements": [{"name": "A", "anchor": [0.5, 1.5], "size": [1, 1]}]})",
         "elements[0].anchor: values must lie between 0 and 1"},
        {R"({"elements": [{"name": "A", "anchor": [0.5], "size": [1, 1]}]})",
         "elements[0].anchor: must be [x, y]"},
        {R"({"elements": [{"name": "A", "anchorMin": [0.6, 0], "anchorMax": [0.4, 1], "size": [1, 1]}]})",
         "elements[0].anchorMax: must not lie below or left of anchorMin"},
        {R"({"elements": [{"name": "A", "anchor": [0, 0], "anchorMin": [0, 0], "size": [1, 1]}]})",
         "elements[0].anchor: cannot be given with anchorMin or anchorMax"},
        {R"({"elements": [{"name": "A"}]})", "elements[0].size: is missing"},
        {R"({"elements": [{"name": "A", "kind": "text", "size": [1, 1]}]})",
         "elements[0].fontSize: is missing (a text needs its size)"},
        {R"({"elements": [{"name": "A", "size": [1, 1], "fontSize": 40}]})",
         "elements[0].fontSize: is only for a text or a button"},
        {R"({"elements": [{"name": "A", "size": [1, 1]}, {"name": "A", "size": [2, 2]}]})",
         "elements[1].name: 'A' is already used in this file"},
        {R"({"elements": [{"name": "A", "offset": [0, 1e9], "size": [1, 1]}]})",
         "elements[0].offset: values must lie between -10000 and 10000"},
        {R"({"elements": []})", "elements: must hold 1 to 256 entries"},
        {many, "elements: must hold 1 to 256 entries"},
        {R"({"elements": [{"name": "A", "size": [1, 1]}], "screen": "menu"})",
         "screen: is not a known field"},
        {R"({"elements": [{"name": "A", "size": [1, 1], "text": "SID_PLAY"}]})",
         "elements[0].text: is only for a text or a button"},
        {R"({"elements": [{"name": "A", "kind": "button", "size": [1, 1], "text": "Play"}]})",
         "elements[0].text: must be a string id (SID_ and capitals, digits or _), not 'Play'"},
        {R"({"elements": [{"name": "A", "kind": "button", "size": [1, 1], "text": "SID_PLAY_NOW"}]})",
         "elements[0].text: 'SID_PLAY_NOW' is no text of the game"},
        {R"({"elements": [{"name": "A", "kind": "text", "fontSize": 40, "size": [1, 1], "image": "ui/lock.png"}]})",
         "elements[0].image: is only for an image or a button"},
        {R"({"elements": [{"name": "A", "kind": "image", "size": [1, 1], "image": "../secrets.png"}]})",
         "elements[0].image: must name a .png under content/, not '../secrets.png'"},
        {R"({"elements": [{"name": "A", "kind": "image", "size": [1, 1], "image": "ui/lock.json"}]})",
         "elements[0].image: must name a .png under content/, not 'ui/lock.json'"},
        {R"({"elements": [{"name": "A", "kind": "image", "size": [1, 1], "image": "ui/no-such.png"}]})",
         "elements[0].image: 'ui/no-such.png' is no picture in content/"},
        {R"({"elements": [{"name": "A", "kind": "button", "size": [1, 1], "text": "SID_PLAY", "image": "ui/lock.png"}]})",
         ""},
    };
    // The common prefix is added only where a refusal is expected. The layout is cut to 120
    // characters in the failure output because the one with 257 elements is very long.
    for (const auto& [text, why] : cases)
        EXPECT_EQ(refusal(text), why.empty() ? why : "Content error: ui/test.json: " + why)
            << text.substr(0, 120);
}

TEST_F(UiLayoutTest, AnElementTakesItsLandscapePlacementWhileTheScreenIsWiderThanTall) {
    const UiLayout layout = UiLayout::fromText("ui/test.json", R"({"elements": [
        {"name": "Panel/Title", "kind": "text", "anchor": [0.5, 1], "pivot": [0.5, 1], "offset": [0, -20],
         "size": [400, 80], "fontSize": 60, "landscape": {"anchor": [0, 1], "offset": [240, -20], "fontSize": 48}},
        {"name": "Play", "kind": "button", "anchor": [0.5, 0], "offset": [0, 100], "size": [300, 124]}
    ]})");
    GameObject& canvasGo = GameObject::create("Canvas");
    canvasGo.addComponent<Canvas>();
    // The lookup uses the full name "Panel/Title", but the object is named after the last part
    // only.
    GameObject& title = layout.create(canvasGo.transform(), "Panel/Title");
    EXPECT_EQ(title.name(), "Title");
    // The layout does not add the Text itself. It is added after create() and given the portrait
    // size by hand, yet the checks below expect its font size to follow the screen's turns as
    // well.
    auto& text = title.addComponent<Text>();
    text.fontSize = layout.fontSize("Panel/Title");
    GameObject& play = layout.create(canvasGo.transform(), "Play");
    auto* rect = title.getComponent<RectTransform>();
    // Takes the expected left edge and the gap to the screen's top in canvas units and compares in
    // pixels through the scale factor. The layout pass has to run first, since the rectangle and
    // the font size only follow a new screen size then.
    auto expectAt = [&](float x, float top, float fontSize) {
        Canvas::layoutAll();
        const ScreenRect r = rect->screenRect();
        const float s = canvasGo.getComponent<Canvas>()->scaleFactor();
        EXPECT_NEAR(r.x, x * s, 0.01f);
        // Screen rectangles count y from the bottom, so the gap above the element is the screen
        // height less its y and its height.
        EXPECT_NEAR(static_cast<float>(Screen::height()) - r.y - r.height, top * s, 0.01f);
        EXPECT_NEAR(r.width, 400 * s, 0.01f);
        // The font size stays in canvas units and is not multiplied by the scale.
        EXPECT_EQ(text.fontSize, fontSize);
    };
    Screen::setSize(540, 960); // 1080 x 1920 units
    // Left edge: the anchor at half of 1080 is 540, less half the width of 400, gives 340. At
    // scale 0.5 that is 170 pixels.
    expectAt(340, 20, 60);
    Screen::setSize(960, 540); // 1920 x 1080 units
    // The landscape block moves the anchor to the left edge: 0 + 240 - 200 = 40. It names no size
    // or pivot, so 400 wide and the centred pivot carry over from the portrait values.
    expectAt(40, 20, 48);
    // An element without a landscape block keeps its place on the bottom edge's middle.
    const ScreenRect p = play.getComponent<RectTransform>()->screenRect();
    // The anchor is half of 1920, so the centre lies at 960 units, or 480 pixels at scale 0.5. The
    // offset of 100 units puts it 50 pixels above the bottom edge.
    EXPECT_NEAR(p.x + p.width * 0.5f, 480.f, 0.01f);
    EXPECT_NEAR(p.y + p.height * 0.5f, 50.f, 0.01f);
    // Turning back must restore the portrait anchor, offset and font size rather than keep the
    // landscape ones.
    Screen::setSize(540, 960);
    expectAt(340, 20, 60);
}

TEST_F(UiLayoutTest, EveryShippedLayoutIsRead) {
    EXPECT_TRUE(UiLayout::checkAll());
    for (const char* screen : {"menu", "fight", "meta", "skill"})
        EXPECT_TRUE(UiLayout::load(screen)) << screen;
    // Checked after both kinds of reading, so a content error logged by either one fails the test
    // even if the call itself reported success.
    EXPECT_FALSE(log.contains(LogLevel::Error, "Content error"));
}

} // namespace
