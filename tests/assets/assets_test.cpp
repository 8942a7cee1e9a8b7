/*
 * Checks the loader that finds assets by address and the one that finds text by name, both against
 * files in a temporary folder. The fixture points Resources at that folder and resets Addressables
 * around each test, because both keep static state that would otherwise carry over. The
 * asynchronous tests share one order: register or write the asset, start the request, advance the
 * engine with frames(), and only then read the status and result. Templates are registered from
 * code, while sprites and text are written to disk by the two helpers.
 */
#include "platform/assets/Addressables.h"
#include "platform/assets/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineTest.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <fstream>

using namespace engine;

namespace {

class AssetsTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Addressables::reset();
        Resources::setContentRoot(folder.path());
    }
    void TearDown() override {
        Addressables::reset();
        // The root is static, so it is set back to an empty path rather than left pointing at this
        // fixture's folder.
        Resources::setContentRoot({});
        EngineTest::TearDown();
    }
    void writeFile(const std::filesystem::path& rel, const std::string& text) {
        // An ofstream creates a file but not its directories, so the parents are made first.
        std::filesystem::create_directories((folder.path() / rel).parent_path());
        // The stream is a temporary: it closes at the end of the statement, so the text is on disk
        // before a test reads it.
        std::ofstream(folder.path() / rel) << text;
    }
    void writePng(const std::filesystem::path& rel, int w, int h) {
        std::filesystem::create_directories((folder.path() / rel).parent_path());
        // Four bytes per pixel, all 200. An 8 by 4 picture takes 128 bytes, and its row stride of
        // w * 4 is 32.
        std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4), 200);
        stbi_write_png((folder.path() / rel).string().c_str(), w, h, 4, px.data(), w * 4);
    }
    tftest::TempFolder folder;
};

TEST_F(AssetsTest, InstantiatesATemplateOnALaterFrameAndReleasesIt) {
    Addressables::registerTemplate("UI/Popup",
                                   Prefab("Popup", [](GameObject& root) { root.setName("Popup"); }));
    GameObject& parent = GameObject::create("Container");
    auto op = Addressables::instantiateAsync("UI/Popup", &parent.transform());
    GameObject* seen = nullptr;
    // The callback is added after the request has started and still has to run, because the result
    // arrives no earlier than the next frame.
    op.onCompleted([&](const AsyncOperation<GameObject*>& o) { seen = o.result(); });
    EXPECT_FALSE(op.isDone());
    frames(1);
    ASSERT_TRUE(op.succeeded());
    ASSERT_EQ(seen, op.result());
    EXPECT_EQ(seen->name(), "Popup");
    EXPECT_EQ(seen->transform().parent(), &parent.transform());

    // A raw pointer could not be tested once the object is gone. The Ref turns false instead, and
    // it is read one frame after the release.
    Ref<GameObject> instance(seen);
    EXPECT_FALSE(Addressables::releaseInstance(&parent)); // not made by the loader
    EXPECT_TRUE(Addressables::releaseInstance(seen));
    frames(1);
    EXPECT_FALSE(instance);
    EXPECT_FALSE(Addressables::releaseInstance(nullptr));
}

TEST_F(AssetsTest, UnknownAddressesFailOnALaterFrameWithOneWarning) {
    auto a = Addressables::instantiateAsync("UI/Missing");
    // The second request repeats a bad address: both must fail, yet the log may hold only one
    // warning for it.
    auto b = Addressables::instantiateAsync("UI/Missing");
    auto s = Addressables::loadSpriteAsync("Icons/none.png");
    frames(1);
    EXPECT_EQ(a.status(), AsyncStatus::Failed);
    EXPECT_EQ(b.status(), AsyncStatus::Failed);
    EXPECT_EQ(a.result(), nullptr);
    EXPECT_EQ(s.status(), AsyncStatus::Failed);
    EXPECT_EQ(log.count("No addressable template at \"UI/Missing\""), 1);
    EXPECT_EQ(log.count("No addressable sprite at \"Icons/none.png\""), 1);
}

TEST_F(AssetsTest, ParentDestroyedBeforeTheInstanceArrivesFails) {
    Addressables::registerTemplate("Fx", Prefab("Fx", [](GameObject&) {}));
    GameObject& parent = GameObject::create("Bunch");
    auto op = Addressables::instantiateAsync("Fx", &parent.transform());
    // The parent goes after the request but before any frame has run, so the operation must fail
    // instead of creating an instance with nowhere to go.
    destroy(&parent);
    frames(2);
    EXPECT_EQ(op.status(), AsyncStatus::Failed);
}

TEST_F(AssetsTest, SpritesLoadFromContentIntoImages) {
    writePng("Resource/SOFT.png", 8, 4);
    GameObject& go = GameObject::create("icon");
    auto& image = go.addComponent<Image>();
    Addressables::loadSpriteInto(image, "Resource/SOFT.png");
    EXPECT_FALSE(image.sprite);
    frames(1);
    ASSERT_TRUE(image.sprite);
    EXPECT_EQ(image.sprite->width(), 8);
    EXPECT_EQ(image.sprite->height(), 4);

    // A failed load leaves the picture the image had.
    auto before = image.sprite;
    // No HARD.png is ever written, so this load fails.
    Addressables::loadSpriteInto(image, "Resource/HARD.png");
    frames(1);
    EXPECT_EQ(image.sprite, before);

    // Gives the file a second address, so that "coin" loads the picture at Resource/SOFT.png.
    Addressables::registerSprite("coin", "Resource/SOFT.png");
    auto op = Addressables::loadSpriteAsync("coin");
    frames(1);
    EXPECT_TRUE(op.succeeded());
    EXPECT_FALSE(op.result()->isPlaceholder());
}

TEST_F(AssetsTest, TextResourcesByName) {
    writeFile("resources/Locale_en.json", R"({"LanguageCode":"en","Data":[]})");
    writeFile("resources/notes.txt", "hello");
    // This file lies one level above resources, just where "../secret" would lead, so the refusal
    // below is not merely a file that does not exist.
    writeFile("secret.txt", "outside");
    EXPECT_EQ(Resources::loadText("Locale_en").value_or(""), R"({"LanguageCode":"en","Data":[]})");
    EXPECT_EQ(Resources::loadText("notes").value_or(""), "hello");
    EXPECT_FALSE(Resources::loadText("Locale_ru"));
    EXPECT_FALSE(Resources::loadText("../secret"));
    EXPECT_FALSE(Resources::loadText(""));
    // Locale_ru now exists, but only under locale. It is found through the second argument, which
    // names the folder to search in place of resources.
    writeFile("locale/Locale_ru.json", R"({"LanguageCode":"ru","Data":[]})");
    EXPECT_EQ(Resources::loadText("Locale_ru", "locale").value_or(""), R"({"LanguageCode":"ru","Data":[]})");
    // notes.txt does exist at that path, so the empty answer shows that climbing out is refused
    // for a named folder too.
    EXPECT_FALSE(Resources::loadText("../resources/notes", "locale"));
}

} // namespace
