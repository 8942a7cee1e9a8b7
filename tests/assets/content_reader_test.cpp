// The checked content reader: typed and bounded fields, refused unknown fields, list bounds, and
// the one message form a loader logs.
#include "platform/assets/ContentReader.h"
#include "tests/support/EngineTest.h"

#include <fstream>
#include <functional>

using namespace engine;

namespace {

// Feeds short JSON texts through a ContentReader and checks either the value that comes back or
// the exact message of the refusal. A refused read throws a ContentError. The table test catches
// it through refusal() and compares its text, while the last test lets ContentReader::load turn
// the failure into a logged error and a false result.
class ContentReaderTest : public tftest::EngineTest {
  protected:
    ContentReader reader{"things.json"};
    // The message a read of `text` through `read` is refused with ("" when it is accepted).
    std::string refusal(const std::string& text,
                        const std::function<void(const ContentReader::Json&)>& read) {
        // Parsing sits inside the try together with the read, so text that is not a JSON object is
        // caught here too; the first two cases rely on that and pass a read that does nothing.
        try {
            read(reader.parseText(text));
        } catch (const ContentError& e) {
            return e.message();
        }
        return "";
    }
};

TEST_F(ContentReaderTest, FieldsAreTypedBoundedAndNamedByTheirPath) {
    using Json = ContentReader::Json;
    struct Case {
        const char* text;
        std::function<void(const Json&)> read;
        const char* message;
    };
    // 18446744073709551615 is the largest unsigned 64-bit number and fits no signed integer; it
    // has to get the range message like 12 does, not wrap round or count as a wrong type.
    const Case cases[] = {
        {R"({"a": 1)", [](const Json&) {}, "Content error: things.json: (file): is not valid JSON"},
        {"[1]", [](const Json&) {}, "Content error: things.json: (file): must be a JSON object"},
        {R"({"n": 1.5})", [&](const Json& d) { reader.integer(d, "", "n", 0, 0, 9); },
         "Content error: things.json: n: must be a whole number"},
        {R"({"n": 12})", [&](const Json& d) { reader.integer(d, "", "n", 0, 0, 9); },
         "Content error: things.json: n: must be between 0 and 9"},
        {R"({"n": 18446744073709551615})", [&](const Json& d) { reader.integer(d, "", "n", 0, 0, 9); },
         "Content error: things.json: n: must be between 0 and 9"},
        {R"({"x": {"f": 0.005}})",
         [&](const Json& d) { reader.number(reader.object(d, "", "x"), "x", "f", 1, 0.01f, 1); },
         "Content error: things.json: x.f: must be between 0.01 and 1"},
        {R"({})", [&](const Json& d) { reader.text(d, "", "name", std::nullopt); },
         "Content error: things.json: name: is missing"},
        {R"({"name": ""})", [&](const Json& d) { reader.text(d, "", "name", std::nullopt, true); },
         "Content error: things.json: name: must be a non-empty string"},
        {R"({"on": 1})", [&](const Json& d) { reader.boolean(d, "", "on", false); },
         "Content error: things.json: on: must be true or false"},
        {R"({"at": [1, 2]})", [&](const Json& d) { reader.vec3(d, "", "at", Vec3(0), -5, 5); },
         "Content error: things.json: at: must be [x, y, z]"},
        {R"({"at": [1, 9, 2]})", [&](const Json& d) { reader.vec3(d, "", "at", Vec3(0), -5, 5); },
         "Content error: things.json: at: values must lie between -5 and 5"},
        {R"({"list": [{"nmae": 1}]})",
         [&](const Json& d) {
             // The path handed to onlyKeys is only used to name the place: at("list", 0) gives
             // "list[0]", and the unknown key is appended to make "list[0].nmae".
             const Json& l = reader.list(d, "", "list", true);
             reader.onlyKeys(l[0], ContentReader::at("list", 0), {"name"});
         },
         "Content error: things.json: list[0].nmae: is not a known field"},
        {R"({"list": [1, 2, 3]})",
         [&](const Json& d) {
             // The wording of a size refusal follows the bounds given: {1, 2} reads "1 to 2", {1}
             // alone reads "at least 1", and {0, 1} reads "at most 1".
             reader.list(d, "", "list", true, {1, 2});
         },
         "Content error: things.json: list: must hold 1 to 2 entries"},
        {R"({"list": []})", [&](const Json& d) { reader.list(d, "", "list", false, {1}); },
         "Content error: things.json: list: must hold at least 1 entries"},
        {R"({"list": [1, 2]})",
         [&](const Json& d) {
             reader.list(d, "", "list", false, {0, 1});
         },
         "Content error: things.json: list: must hold at most 1 entries"},
        {R"({"list": 3})", [&](const Json& d) { reader.list(d, "", "list", false); },
         "Content error: things.json: list: must be a list"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.text, c.read), c.message) << c.text;
}

TEST_F(ContentReaderTest, AbsentOptionalFieldsGiveTheirDefaultsAndGoodValuesPassThrough) {
    auto doc = reader.parseText(R"({"n": 3, "f": 0.5, "at": [1, 2], "on": true, "list": [1]})");
    EXPECT_EQ(reader.integer(doc, "", "n", 0, 0, 9), 3);
    // "m" is not in the document, so the default 7 comes back.
    EXPECT_EQ(reader.integer(doc, "", "m", 7, 0, 9), 7);
    EXPECT_FLOAT_EQ(reader.number(doc, "", "f", 1, 0, 1), 0.5f);
    // The default nullopt makes the field required, and the last argument admits the two-number
    // form: [1, 2] becomes x = 1, z = 2 with y = 0. Without that argument the same value is
    // refused, as the table above shows.
    EXPECT_EQ(reader.vec3(doc, "", "at", std::nullopt, -5, 5, true), Vec3(1, 0, 2)) << "[x, z] on the floor";
    EXPECT_TRUE(reader.boolean(doc, "", "on", false));
    EXPECT_EQ(reader.list(doc, "", "list", true, {1, 1}).size(), 1u);
    EXPECT_TRUE(reader.list(doc, "", "none", false).empty());
    // A missing object reads as an empty one, so fields read out of it can fall back to their own
    // defaults.
    EXPECT_TRUE(reader.object(doc, "", "none").empty());
    EXPECT_EQ(reader.text(doc, "", "name", "plain"), "plain");
}

TEST_F(ContentReaderTest, LoadLogsTheOneMessageAndAnswersFalse) {
    tftest::TempFolder dir;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the reader opens the file.
    std::ofstream(dir.path() / "a.json") << R"({"speed": "fast"})";
    ContentReader r("a.json");
    float speed = 0;
    EXPECT_FALSE(
        ContentReader::load([&] { speed = r.number(r.parse(dir.path() / "a.json"), "", "speed", 1, 0, 9); }));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Content error: a.json: speed: must be a number"));
    // The message names the reader's own "a.json" although the path opened is missing.json: the
    // name comes from the constructor, not from the path.
    EXPECT_FALSE(ContentReader::load([&] { r.parse(dir.path() / "missing.json"); }));
    // The words in brackets are the system's own text for a missing file, so this expectation
    // depends on the platform's wording.
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Content error: a.json: (file): cannot be read (No such file or directory)"));
    EXPECT_TRUE(ContentReader::load([] {}));
}

} // namespace
