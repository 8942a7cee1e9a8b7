// The replay file (writing, reading, every way a file can be bad), the writer thread, the state
// hash, and a whole record-then-replay session over the real frame loop.
#include "platform/app/DeviceEvents.h"
#include "platform/app/ReplayControls.h"
#include "platform/app/ReplaySession.h"
#include "platform/assets/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/StateHash.h"
#include "platform/render/Camera.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayWriter.h"
#include "platform/scene/Time.h"
#include "tests/support/EngineTest.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

using namespace engine;

namespace {

// A valid header whose fields hold mostly distinct, telling values, so that a field dropped or
// swapped between writing and reading shows when whole headers are compared. The bad-file cases
// start from it too, and spoil one thing at a time.
ReplayHeader sampleHeader() {
    ReplayHeader h;
    h.gameVersion = "0.1";
    h.seed = 4;
    h.contentHash = 0x1234'5678'9abc'def0ULL;
    h.autoplay = true;
    h.scene = "SampleScene";
    h.flags = {"--level-selector"};
    h.values = {{"--level", "7"}};
    h.screenWidth = 540;
    h.screenHeight = 960;
    h.screenDpi = 96;
    h.screenScale = 3;
    h.safeArea = {141, 0, 102, 0};
    // Microseconds since 1970. It has to lie inside the years 2000 to 2200, or parseReplay would
    // refuse each file built from this header.
    h.calendarStartMicros = 1'772'366'400'000'000LL;
    // Negative on purpose: the sign has to survive the trip through the file.
    h.localOffsetSeconds = -3600;
    // One preference of each stored kind, with the slots of the other kinds left at zero or empty.
    // The string ends in a two-byte UTF-8 letter, so text has to be kept as bytes and not as plain
    // ASCII.
    h.prefs = {{"LevelId", StoredPref::Kind::Int, 7, 0, ""},
               {"Volume", StoredPref::Kind::Float, 0, 0.25, ""},
               {"skin", StoredPref::Kind::String, 0, 0, "ninja \xd0\x96"}};
    return h;
}

// Events with payloads of different shapes, packed into one frame: a reader that took too few or
// too many bytes for one of them would misread those that follow. Fractions, a negative stick
// value and uneven insets catch rounding and swapped fields.
std::vector<DeviceEvent> everyKindOfEvent() {
    return {DeviceEvent::key(Key::J, true),
            DeviceEvent::pointerMove({12.5f, 900.f}),
            DeviceEvent::pointerButton(0, true),
            DeviceEvent::padButton(GamepadButton::A, false),
            DeviceEvent::padStick({-0.5f, 1.f}),
            DeviceEvent::focus(false),
            DeviceEvent::resize(2532, 1170, 160.f, 3.f, {0, 141, 63, 141})};
}

// A file of `frames` frames, every one with the events above on frame 2, cut into chunks of
// `perChunk` frames.
std::string sampleFile(int frames, int perChunk = 256, bool withEnd = true) {
    // The header gets a chunk of its own, so frames begin in chunk 2. With 300 frames at 100 a
    // chunk the file has five chunks: the header, three of frames, and the end record alone.
    std::string file = replayFilePrefix();
    std::string records;
    appendHeaderRecord(records, sampleHeader());
    // This checksum runs over the plain records across chunk borders, apart from the checksum that
    // each chunk carries. It therefore has to be continued over a batch of records before that
    // batch is cleared.
    std::uint32_t crc = continueRecordsCrc(0, records);
    file += packReplayChunk(records);
    records.clear();
    for (int i = 0; i < frames; ++i) {
        // Each frame gets a slightly different time and hash, so frames read back out of order or
        // shifted by one would not match. Index 1 is frame 2, as the reader's messages count
        // frames from one.
        appendFrameRecord(records, 1.f / 60.f + float(i) * 1e-6f,
                          i == 1 ? everyKindOfEvent() : std::vector<DeviceEvent>{}, std::uint64_t(i) * 77);
        if ((i + 1) % perChunk == 0) {
            crc = continueRecordsCrc(crc, records);
            file += packReplayChunk(records);
            records.clear();
        }
    }
    // The checksum argument is worked out before the end record is appended, so it covers the
    // header and the frames but not the end record itself. When the frames filled their last chunk
    // exactly, records is empty here and adds nothing to it.
    if (withEnd)
        appendEndRecord(records, static_cast<std::uint64_t>(frames), 999, continueRecordsCrc(crc, records));
    // Without an end record, a frame count that is a multiple of perChunk leaves nothing over, and
    // no empty chunk is written: 200 frames at 100 a chunk end cleanly after chunk 3.
    if (!records.empty()) file += packReplayChunk(records);
    return file;
}

// Expects the bytes to be refused and hands back the reason. The text has no file name in it,
// since loadReplay is what puts "replay" and the path in front.
std::string fault(std::string_view bytes) {
    Replay r;
    std::string why;
    EXPECT_FALSE(parseReplay(bytes, r, why));
    return why;
}

} // namespace

TEST(ReplayFile, KeepsEveryFieldOfHeaderFramesAndEvents) {
    Replay r;
    std::string why;
    // The 300 frames are spread over three chunks, so this also checks that frames are joined in
    // order across chunk borders.
    ASSERT_TRUE(parseReplay(sampleFile(300, 100), r, why)) << why;
    EXPECT_EQ(r.header, sampleHeader());
    ASSERT_EQ(r.frames.size(), 300u);
    EXPECT_EQ(r.frames[299].deltaTime, 1.f / 60.f + 299 * 1e-6f); // bit for bit
    EXPECT_EQ(r.frames[299].hash, 299u * 77);
    EXPECT_EQ(r.frames[0].eventCount, 0u);
    ASSERT_EQ(r.frames[1].eventCount, everyKindOfEvent().size());
    // Events of all frames lie in one shared list, and a frame names its part by firstEvent and
    // eventCount. Frame 2 alone has events here, so its part must run to the end of the list.
    EXPECT_EQ(std::vector<DeviceEvent>(r.events.begin() + r.frames[1].firstEvent, r.events.end()),
              everyKindOfEvent());
    EXPECT_EQ(r.exitHash, 999u);
}

TEST(ReplayFile, SaysWhatIsWrongWithABadFile) {
    // Five chunks, counted from one in the messages: the header, three of 100 frames, and the end
    // record. That is why damage near the end of these bytes is reported for chunk 5.
    const std::string good = sampleFile(300, 100);
    const std::string prefix = replayFilePrefix();
    std::string headerOnly = prefix;
    {
        std::string records;
        appendHeaderRecord(records, sampleHeader());
        headerOnly += packReplayChunk(records);
    }
    std::string flipped = good;
    // Changes a single bit inside the last chunk while the length stays the same, so the checksum
    // has to notice it and not the length checks.
    flipped[flipped.size() - 5] ^= 0x40;
    std::string otherVersion = good;
    // Byte 8 is the first after the eight letters "TFREPLAY", where the format version begins.
    // Setting it to 3 gives a version above the highest one read.
    otherVersion[8] = 3;
    std::string badEvent = prefix + headerOnly.substr(prefix.size());
    {
        // A frame record put together by hand, because it must hold a key that does not exist: the
        // tag F, the frame time as a little-endian float, the event count, the event, then eight
        // bytes for the state hash.
        std::string records = "F";
        records += std::string("\x89\x88\x88\x3c", 4); // 1/60 s
        records += std::string("\x01\x00\x00\x00", 4); // one event
        records += std::string("\x00\x63\x01", 3);     // key 99: there is no such key
        records += std::string(8, '\0');
        // packReplayChunk gives the chunk a correct checksum, so the reader gets past that check
        // and has to find the fault in the event itself.
        badEvent += packReplayChunk(records);
    }
    std::string wrongCount = headerOnly;
    {
        std::string records;
        // The end record claims five frames although none comes before it.
        appendEndRecord(records, 5, 0);
        wrongCount += packReplayChunk(records);
    }
    // The expected texts are compared whole, as the player would read them. The file of 200 frames
    // with no end record is cut exactly between two chunks: all its chunks are sound, and the
    // absent end record is the sole sign that something was lost.
    const struct {
        std::string bytes;
        std::string fault;
    } cases[] = {
        {"", "is truncated (it is empty)"},
        {"TFREP", "is truncated (it ends inside its first bytes)"},
        {"TFREPLAY\x01", "is truncated (it ends inside the format version)"},
        {prefix, "is truncated (it ends before its header)"},
        {good.substr(0, good.size() - 10), "is truncated (it ends inside chunk 5)"},
        {good.substr(0, prefix.size() + 6), "is truncated (it ends inside the head of chunk 1)"},
        {sampleFile(200, 100, false), "is truncated (it ends after frame 200 without its end record)"},
        {flipped, "is damaged (chunk 5 fails its checksum)"},
        {"PK\x03\x04 something else", "is damaged (it is not a replay file)"},
        {otherVersion, "has format version 3; this game reads versions 1 to 2"},
        {badEvent, "is damaged (frame 1 has a bad event)"},
        {wrongCount, "is damaged (its end record does not match its frames)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fault(c.bytes), c.fault) << "bytes: " << c.bytes.size();
}

// Values no real run records are refused before they reach the clocks, saying which; a file whose
// records no longer match the checksum written with them was changed after it was recorded.
TEST(ReplayFile, RefusesValuesNoRunRecordsAndChangedRecords) {
    // One chunk of records: the header, the frames, the end record (with `crc` when given).
    auto fileOf = [](const ReplayHeader& h, std::vector<float> frameTimes, std::optional<std::uint32_t> crc,
                     bool withCrc = true) {
        // Everything goes into one chunk whose own checksum is computed last, over whatever was
        // put in. Wrong values therefore reach the checks on the values and on the records'
        // checksum instead of failing as a damaged chunk.
        std::string records;
        appendHeaderRecord(records, h);
        for (float dt : frameTimes)
            appendFrameRecord(records, dt, {}, 5);
        // Built apart from the other records so that its tail can be cut off below, and so that
        // the checksum covers just what comes before it.
        std::string end;
        appendEndRecord(end, frameTimes.size(), 0, crc ? *crc : continueRecordsCrc(0, records));
        // The records' checksum is the last four bytes of the end record. Leaving them out gives
        // the shorter end record of a file that has no such checksum.
        records += withCrc ? end : end.substr(0, end.size() - 4);
        return replayFilePrefix() + packReplayChunk(records);
    };
    ReplayHeader early = sampleHeader(), late = sampleHeader();
    // The two ends of the 64-bit range: the range check and the message have to cope with them
    // without overflowing on the way.
    early.calendarStartMicros = std::numeric_limits<std::int64_t>::min();
    late.calendarStartMicros = std::numeric_limits<std::int64_t>::max();
    // The last case passes 12345 as the records' checksum. The chunk is intact by its own
    // checksum, so the mismatch can be found solely by comparing the records with the number in
    // the end record.
    const struct {
        std::string bytes;
        std::string fault;
    } cases[] = {
        {fileOf(early, {0.016f}, {}),
         "is damaged (its calendar start, -9223372036854775808 µs since 1970, lies outside the years 2000 to "
         "2200 that a run records)"},
        {fileOf(late, {0.016f}, {}),
         "is damaged (its calendar start, 9223372036854775807 µs since 1970, lies outside the years 2000 to "
         "2200 that a run records)"},
        {fileOf(sampleHeader(), {0.016f, 1e30f}, {}), "is damaged (frame 2 has a frame time of 1e+30 s; a "
                                                      "run records at most 86400 s a frame and a century "
                                                      "in all)"},
        {fileOf(sampleHeader(), {0.016f, 0.017f}, 12345),
         "is damaged (its records do not match the checksum written with them: the file was changed after it "
         "was recorded)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fault(c.bytes), c.fault);
    Replay r;
    std::string why;
    // The frame time and calendar start that pass here show that the refusals above come from the
    // values and not from the way fileOf builds a file.
    ASSERT_TRUE(parseReplay(fileOf(sampleHeader(), {0.016f}, {}), r, why)) << why;
    EXPECT_TRUE(r.recordsChecked);
    // Parsed into the same Replay as before, so recordsChecked must be set afresh to false and not
    // keep the true of the previous file.
    ASSERT_TRUE(parseReplay(fileOf(sampleHeader(), {0.016f}, {}, false), r, why)) << why;
    EXPECT_FALSE(r.recordsChecked) << "a file from before the records' checksum still plays";
}

// A file the game recorded before the screen's scale and safe area were kept (format version 1,
// a window with --safe-area 30,0,20,0 resized to 700x500 and back): it still reads, and says that
// it kept neither, so a replay leaves them as they are.
TEST(ReplayFile, ReadsAVersionOneRecording) {
    Replay r;
    std::string message;
    ASSERT_TRUE(loadReplay(TF_SOURCE_DIR "/tests/replay/data/version1-window.replay", r, message)) << message;
    EXPECT_TRUE(r.recordsChecked);
    EXPECT_EQ(r.frames.size(), 908u);
    EXPECT_EQ(r.header.screenWidth, 540);
    // A scale of zero stands for "not kept". The resize events below carry the same mark, and
    // applying such an event leaves the screen's present scale alone.
    EXPECT_EQ(r.header.screenScale, 0.f);
    EXPECT_EQ(r.header.safeArea, ScreenInsets{});
    int resizes = 0;
    for (const DeviceEvent& e : r.events)
        if (e.kind == DeviceEvent::Kind::Resize) {
            ++resizes;
            EXPECT_GT(e.x, 0.f);
            EXPECT_EQ(e.scale, 0.f);
        }
    EXPECT_GE(resizes, 2) << "resized and back";
}

TEST(ReplayFile, LoadNamesTheFile) {
    tftest::TempFolder dir;
    Replay r;
    std::string message;
    // The reason for a file that cannot be opened is the system's own error text, put in brackets
    // after the path.
    EXPECT_FALSE(loadReplay(dir.path() / "none.replay", r, message));
    EXPECT_EQ(message, "replay " + (dir.path() / "none.replay").string() +
                           " cannot be read (No such file or directory)");
    // The first 30 bytes end inside the header's chunk, hence chunk 1 in the message. The stream
    // is a temporary, so the file is closed at the end of this statement and complete on disk
    // before loadReplay opens it.
    std::ofstream(dir.path() / "cut.replay", std::ios::binary) << sampleFile(10).substr(0, 30);
    EXPECT_FALSE(loadReplay(dir.path() / "cut.replay", r, message));
    EXPECT_EQ(message,
              "replay " + (dir.path() / "cut.replay").string() + " is truncated (it ends inside chunk 1)");
}

TEST(ReplayFile, ContentHashFollowsNamesAndBytes) {
    tftest::TempFolder dir;
    std::filesystem::create_directories(dir.path() / "levels");
    std::ofstream(dir.path() / "levels" / "a.json") << "{}";
    const std::uint64_t first = hashContentFolder(dir.path());
    // Hashing the untouched folder twice must agree, or a replay would be refused on the very
    // content it was recorded with.
    EXPECT_EQ(hashContentFolder(dir.path()), first);
    std::ofstream(dir.path() / "levels" / "a.json") << "{ }";
    EXPECT_NE(hashContentFolder(dir.path()), first);
    // Puts the first bytes back before the rename, so that the name is the one thing that differs
    // from the first hash.
    std::ofstream(dir.path() / "levels" / "a.json") << "{}";
    std::filesystem::rename(dir.path() / "levels" / "a.json", dir.path() / "levels" / "b.json");
    EXPECT_NE(hashContentFolder(dir.path()), first);
}

class ReplayWriterTest : public tftest::EngineTest {};

TEST_F(ReplayWriterTest, WritesChunksOnTheSideThatReadBack) {
    tftest::TempFolder dir;
    const auto file = dir.path() / "run.replay";
    {
        // The writer lives in a block of its own: it is finished and destroyed before the file is
        // read back below.
        ReplayWriter w;
        std::string why;
        ASSERT_TRUE(w.open(file, sampleHeader(), why)) << why;
        // Frames 0, 100 and so on up to 900 carry events, ten frames in all, which is where the
        // factor of 10 in the event count below comes from.
        for (int i = 0; i < 1000; ++i)
            w.writeFrame(0.016f, i % 100 == 0 ? everyKindOfEvent() : std::vector<DeviceEvent>{},
                         std::uint64_t(i));
        EXPECT_TRUE(w.finish(42));
    }
    Replay r;
    std::string message;
    ASSERT_TRUE(loadReplay(file, r, message)) << message;
    EXPECT_EQ(r.frames.size(), 1000u);
    EXPECT_EQ(r.frames[999].hash, 999u);
    EXPECT_EQ(r.events.size(), 10 * everyKindOfEvent().size());
    EXPECT_EQ(r.exitHash, 42u);
}

TEST_F(ReplayWriterTest, AFullDiskIsReportedOnceAndTheGameGoesOn) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    ReplayWriter w;
    std::string why;
    // The header goes out at once and fits the device's buffer; the frames' chunks do not.
    if (!w.open("/dev/full", sampleHeader(), why)) {
        // Where the device refuses the very first write, open itself reports the full disk. That
        // is a valid outcome as well, and there is then no recording left to test.
        EXPECT_EQ(why, "No space left on device");
        return;
    }
    // Enough frames for three full chunks, so writing has several chances to fail, while the log
    // must still hold the message just once.
    for (int i = 0; i < 3 * ReplayWriter::kFramesPerChunk; ++i)
        w.writeFrame(0.016f, {}, 1);
    // writeFrame returns nothing that is looked at here: the failure comes back from finish, and
    // the frames after it are accepted without harm to the caller.
    EXPECT_FALSE(w.finish(0));
    EXPECT_EQ(log.count("Replay /dev/full could not be written (No space left on device); recording stopped"),
              1);
}

class StateHashTest : public tftest::EngineTest {
  protected:
    // Sources are registered globally by name and outlive a test, while "a" refers to a local
    // variable of its test. Both names are removed each time, including after the test that
    // registered neither.
    void TearDown() override {
        StateHash::removeSource("a");
        StateHash::removeSource("b");
        EngineTest::TearDown();
    }
};

TEST_F(StateHashTest, SourcesInOrderAndALineAtEachLevelEnd) {
    float value = 1.f;
    StateHash::setSource("a", [&](StateHasher& h) { h.add(value); });
    const std::uint64_t one = StateHash::compute();
    value = 2.f;
    EXPECT_NE(StateHash::compute(), one);
    value = 0.f;
    const std::uint64_t zero = StateHash::compute();
    // Negative zero equals zero but has another sign bit, so hashing the raw bits would report a
    // difference between two equal states.
    value = -0.f;
    EXPECT_EQ(StateHash::compute(), zero); // -0 and 0 are the same state
    // The braces fix the type at 32 bits, which picks the overload of add. A further source must
    // change the hash even though the value of "a" stays as it was.
    StateHash::setSource("b", [](StateHasher& h) { h.add(std::int32_t{5}); });
    EXPECT_NE(StateHash::compute(), zero);

    int heardLevel = 0;
    std::uint64_t heardHash = 0;
    auto handle = StateHash::levelEnds().subscribe([&](int level, std::uint64_t hash) {
        heardLevel = level;
        heardHash = hash;
    });
    StateHash::levelEnded(3);
    // The listener writes to this test's local variables through references, so it has to be gone
    // before they are.
    StateHash::levelEnds().unsubscribe(handle);
    EXPECT_EQ(heardLevel, 3);
    // Nothing changed since the level ended, so hashing again must give the value that the
    // listener was handed.
    EXPECT_EQ(heardHash, StateHash::compute());
    EXPECT_TRUE(log.contains("state hash: " + StateHash::toHex(heardHash)));
    // Padded with zeros to the sixteen digits of a 64-bit value: 0xabc has three digits, so
    // thirteen zeros come first.
    EXPECT_EQ(StateHash::toHex(0xabcULL), "0000000000000abc");
}

TEST_F(StateHashTest, PrefsSnapshotRestoresTheWholeStore) {
    Prefs::setInt("LevelId", 4);
    Prefs::setFloat("Volume", 0.3f);
    Prefs::setString("Name", "x");
    const auto snap = Prefs::snapshot();
    ASSERT_EQ(snap.size(), 3u);
    EXPECT_EQ(snap[0].key, "LevelId"); // ordered by key
    Prefs::deleteAll();
    // A key that the snapshot does not have. Restoring must replace the store and not merge into
    // it, so this key has to disappear.
    Prefs::setInt("Other", 1);
    Prefs::restore(snap);
    EXPECT_EQ(Prefs::snapshot(), snap);
    EXPECT_FALSE(Prefs::hasKey("Other"));
    // 0.3 has no exact binary form, so the plain comparison shows that the float comes back
    // unrounded.
    EXPECT_EQ(Prefs::getFloat("Volume"), 0.3f);
}

// A whole session: record frames of the real loop with device input, play them back.
class ReplaySessionTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Something that the input drives: the hash follows the move axis and the frame count.
        StateHash::setSource("a", [](StateHasher& h) {
            // The D key that record() holds down moves this axis, so a key that arrives a frame
            // early or late in the replay changes the hash.
            h.add(Input::moveAxis().x);
            h.add(static_cast<std::int64_t>(Time::frameCount()));
            // Ties the hash to the preference store. The recording runs with 12 and the player's
            // store holds 13 afterwards, so a replay that read the player's store would diverge.
            h.add(Prefs::getInt("Money", -1));
            const ScreenRect safe = Screen::safeArea();
            for (float v : {safe.x, safe.y, safe.width, safe.height, Screen::scale()})
                h.add(v);
        });
        Input::installFrameHook();
    }
    // Screen, content root, input and hash sources are shared by the whole program, so they are
    // put back here for the next test, and the base fixture is torn down last.
    void TearDown() override {
        StateHash::removeSource("a");
        setScreen(Screen::kDefaultWidth, Screen::kDefaultHeight, 1, {});
        Resources::setContentRoot({});
        Input::clear();
        EngineTest::TearDown();
    }

    static void setScreen(int width, int height, float scale, ScreenInsets insets) {
        Screen::setSize(width, height);
        Screen::setScale(scale);
        Screen::setSafeAreaInsets(insets);
    }

    // Records 40 frames with a key held from frame 10 to 20 (and `extra` events on the frames
    // they name) and returns the file.
    std::filesystem::path record(const tftest::TempFolder& dir,
                                 const std::vector<std::pair<int, DeviceEvent>>& extra = {}) {
        const auto file = dir.path() / "s.replay";
        // Lets go of whatever store is open, so that openStore opens the one in the test's own
        // folder.
        Prefs::close();
        AppOptions o;
        o.record = file.string();
        o.profile = (dir.path() / "player").string();
        o.seed = 9;
        ReplaySession s;
        std::string why;
        EXPECT_TRUE(s.openStore(o, why));
        // Set after the store is opened and before the session begins: this is the starting state
        // that the replay has to find again.
        Prefs::setInt("Money", 12);
        EXPECT_TRUE(s.begin(o, true, why)) << why;
        for (int i = 0; i < 40; ++i) {
            std::vector<DeviceEvent> events;
            // i counts from zero, so the press belongs to the eleventh frame and the key stays
            // down for the ten frames from 10 to 19.
            if (i == 10) events.push_back(DeviceEvent::key(Key::D, true));
            if (i == 20) events.push_back(DeviceEvent::key(Key::D, false));
            for (const auto& [frame, e] : extra)
                if (frame == i) events.push_back(e);
            // Frame times go round 15, 16 and 17 ms, so a replay that used one fixed step would
            // not reproduce them.
            s.runFrame(0.015f + 0.001f * float(i % 3), events);
        }
        EXPECT_EQ(s.finish(0), 0);
        Prefs::setInt("Money", 13); // the player's store goes on: the replay must begin from 12
        Prefs::close();
        return file;
    }

    // Plays a file back in a fresh world; returns the session's exit code.
    int play(const std::filesystem::path& file) {
        // Clears what the recording left in the world, the keys and the store. The replay has to
        // get its starting state from the file alone, and the frame count is part of the hash.
        World::current().reset();
        Input::clear();
        Prefs::close();
        AppOptions o;
        o.replay = file.string();
        ReplaySession s;
        std::string message, why;
        EXPECT_TRUE(s.load(o, message)) << message;
        // The options named just the replay file: load has filled in the seed from the recording's
        // header.
        EXPECT_EQ(o.seed, std::optional<std::uint64_t>(9));
        EXPECT_TRUE(s.openStore(o, why)) << why;
        // The store of a replay is a separate folder, so whatever the replayed game saves does not
        // reach the player's own.
        EXPECT_NE(Prefs::folder().filename().string().find("tumblefist-replay-"), std::string::npos);
        EXPECT_EQ(Prefs::getInt("Money"), 12);
        EXPECT_TRUE(s.begin(o, true, why));
        // The session supplies both the frame time and the events of each recorded frame, and runs
        // until the recording has no frames left.
        while (s.hasNextFrame())
            s.runFrame(s.nextDeltaTime(), s.nextEvents());
        return s.finish(0);
    }
};

TEST_F(ReplaySessionTest, PlaysBackTheSameFramesFromACopyOfTheStore) {
    tftest::TempFolder dir;
    const auto file = record(dir);
    // Copied before the log is cleared, because the recording's exit hash is looked up in it after
    // the playback.
    const auto recorded = log.entries();
    log.clear();
    EXPECT_EQ(play(file), 0);
    EXPECT_TRUE(log.contains("Replay " + file.string() + " matched its recording in all 40 frames played"));
    EXPECT_EQ(Time::frameCount(), 40);
    // The exit hash line is the recording's, and the player's store kept what the run left there.
    std::string recordedHash;
    // Later matches overwrite earlier ones, so what remains is the last hash line of the
    // recording, the one written at its exit.
    for (const auto& e : recorded)
        if (e.text.rfind("state hash: ", 0) == 0) recordedHash = e.text;
    EXPECT_TRUE(log.contains(recordedHash));
    // The replay had its own copy open, so the player's folder has to be opened again to see what
    // is stored there.
    Prefs::open(dir.path() / "player");
    EXPECT_EQ(Prefs::getInt("Money"), 13);
}

// A notched phone, held upright and turned on its side during the run: the replay, begun on
// another screen, puts back the recorded one and the turn (the hash follows the safe area and
// the scale on every frame).
TEST_F(ReplaySessionTest, PutsBackTheScreenAndEveryResize) {
    tftest::TempFolder dir;
    setScreen(1170, 2532, 3, {141, 0, 102, 0});
    const ScreenInsets turned{0, 141, 63, 141};
    // The turn comes at frame 25, in the middle of the run: the replay has to start upright and
    // change at the same frame, because the size, scale and insets feed the hash through the safe
    // area.
    const auto file = record(dir, {{25, DeviceEvent::resize(2532, 1170, 460.f, 3.f, turned)}});
    // Differs from the recorded screen in size, scale and insets, so a replay that kept the
    // present screen would diverge at its first frame.
    setScreen(540, 960, 1, {});
    log.clear();
    EXPECT_EQ(play(file), 0);
    EXPECT_TRUE(log.contains("Replay " + file.string() + " matched its recording in all 40 frames played"));
    EXPECT_EQ(Screen::width(), 2532);
    EXPECT_EQ(Screen::scale(), 3.f);
    EXPECT_EQ(Screen::safeAreaInsets(), turned);
    // A resize of a version 1 file carries neither: the screen keeps its scale and safe area.
    applyDeviceEvent(DeviceEvent::resize(2000, 1000, 96.f));
    EXPECT_EQ(Screen::width(), 2000);
    EXPECT_EQ(Screen::scale(), 3.f);
    EXPECT_EQ(Screen::safeAreaInsets(), turned);
}

TEST_F(ReplaySessionTest, NamesTheFirstFrameThatDiffers) {
    tftest::TempFolder dir;
    const auto file = record(dir);
    // Rewrite the file with frame 15's hash changed, as a determinism bug would show up.
    Replay r;
    std::string message;
    ASSERT_TRUE(loadReplay(file, r, message));
    std::string bytes = replayFilePrefix(), records;
    appendHeaderRecord(records, r.header);
    // The records' checksum is worked out anew over the header and, further down, the changed
    // frames. With the old one the file would be refused on loading and no frame would be played.
    const std::uint32_t headerCrc = continueRecordsCrc(0, records);
    bytes += packReplayChunk(records);
    records.clear();
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        const ReplayFrame& f = r.frames[i];
        std::vector<DeviceEvent> events(r.events.begin() + f.firstEvent,
                                        r.events.begin() + f.firstEvent + f.eventCount);
        // Index 14 is frame 15 as the message counts. A second wrong hash at index 30 is there to
        // show that just the first difference is reported. Flipping the lowest bit is enough to
        // make a hash differ.
        appendFrameRecord(records, f.deltaTime, events, i == 14 || i == 30 ? f.hash ^ 1 : f.hash);
    }
    appendEndRecord(records, r.frames.size(), r.exitHash, continueRecordsCrc(headerCrc, records));
    bytes += packReplayChunk(records);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    log.clear();
    // The exit code is 3 although finish was handed 0: a divergence turns a clean exit into a
    // failure that a script can see.
    EXPECT_EQ(play(file), 3);
    int divergences = 0;
    for (const auto& e : log.entries())
        if (e.text.find("diverged") != std::string::npos) ++divergences;
    EXPECT_EQ(divergences, 1);
    // r still holds the true hashes, as the flipped bit went into the rewritten file alone. The
    // recorded value in the message is therefore the altered one, and the replayed value the true
    // one.
    EXPECT_TRUE(log.contains(
        LogLevel::Error,
        "Replay " + file.string() + " diverged from its recording at frame 15: recorded state hash " +
            StateHash::toHex(r.frames[14].hash ^ 1) + ", replayed " + StateHash::toHex(r.frames[14].hash)));
}

TEST_F(ReplaySessionTest, RefusesAReplayOfOtherContent) {
    tftest::TempFolder dir;
    const auto file = record(dir);
    tftest::TempFolder other;
    std::ofstream(other.path() / "tuning.json") << "{}";
    // Switched after the recording was made, so the hash in its header belongs to the earlier
    // content and load has to refuse before anything is played.
    Resources::setContentRoot(other.path());
    AppOptions o;
    o.replay = file.string();
    ReplaySession s;
    std::string message;
    EXPECT_FALSE(s.load(o, message));
    Replay r;
    std::string ignored;
    ASSERT_TRUE(loadReplay(file, r, ignored));
    EXPECT_EQ(message, "replay " + file.string() + " was recorded on other content (content hash " +
                           StateHash::toHex(r.header.contentHash) + "; this game's content hash is " +
                           StateHash::toHex(hashContentFolder(other.path())) + ")");
}

// The window's playback controls, fed the events a window would give them.
class ReplayControlsTest : public ReplaySessionTest {};

TEST_F(ReplayControlsTest, PauseStepSpeedsAndAnOrbitThatLeavesNoTrace) {
    tftest::TempFolder dir;
    const auto file = record(dir);
    World::current().reset();
    Prefs::close();
    AppOptions o;
    o.replay = file.string();
    ReplaySession s;
    std::string message, why;
    // The order matters: load fills in the options from the recording, openStore then uses them,
    // and begin needs both. The first failure stops the chain.
    ASSERT_TRUE(s.load(o, message) && s.openStore(o, why) && s.begin(o, true, why));
    GameObject& camGo = GameObject::create("Main Camera");
    camGo.setTag("MainCamera");
    camGo.addComponent<Camera>();
    camGo.transform().setPosition({1, 2, -3});
    // Kept to compare exactly with the pose after the orbit.
    const Vec3 gamePosition = camGo.transform().localPosition();
    const Quat gameRotation = camGo.transform().localRotation();

    ReplayControls c;
    WindowEvents none;
    // The recorded frames are 15 to 17 ms: a 1/60 s display frame at 1x owes about one of them.
    EXPECT_EQ(c.framesDue(none, 0.016f, s), 1);
    WindowEvents fast;
    fast.playback = {PlaybackKey::Fast};
    // Eight frames of about 16 ms are 128 ms of recorded time, four times the 32 ms that passed on
    // the display.
    EXPECT_EQ(c.framesDue(fast, 0.032f, s), 8);
    WindowEvents slow;
    slow.playback = {PlaybackKey::Slow};
    EXPECT_EQ(c.framesDue(slow, 0.016f, s), 0); // a quarter of a frame owed, then two more
    // Time owed carries over between calls: at quarter speed 16 ms gives 4 ms and 48 ms gives 12
    // ms, together about one recorded frame.
    EXPECT_EQ(c.framesDue(none, 0.048f, s), 1);

    WindowEvents pause;
    pause.playback = {PlaybackKey::Pause};
    // The pause acts in the same call that brings the key, so even a whole second of display time
    // makes no frame due.
    EXPECT_EQ(c.framesDue(pause, 1.f, s), 0);
    EXPECT_TRUE(c.paused());
    EXPECT_EQ(c.framesDue(none, 1.f, s), 0);
    WindowEvents step;
    step.playback = {PlaybackKey::Step};
    // One frame is due though no time has passed. It is exactly one, so the two seconds spent
    // paused were not saved up to be played in a burst.
    EXPECT_EQ(c.framesDue(step, 0.f, s), 1);

    // A drag while paused turns the camera around a point ahead of it; the game's pose returns.
    WindowEvents drag;
    // The button goes down at (100, 100) and the pointer then moves 80 across and 40 in y with it
    // held, which is what makes this a drag. The wheel is turned in the same batch.
    drag.device = {DeviceEvent::pointerMove({100, 100}), DeviceEvent::pointerButton(0, true),
                   DeviceEvent::pointerMove({180, 60})};
    drag.wheel = 2;
    // Called for its effect on the camera: the same call that counts due frames also handles the
    // orbit, so its result is not looked at.
    c.framesDue(drag, 0.f, s);
    EXPECT_GT(glm::length(camGo.transform().position() - Vec3(1, 2, -3)), 0.5f);
    // The viewer's pose is for drawing and has to be undone before the game reads its camera
    // again, or looking around would change what the replay computes.
    c.restoreCamera();
    // Compared exactly: the saved pose has to come back, since turning the orbit back by
    // arithmetic could leave rounding errors.
    EXPECT_EQ(camGo.transform().localPosition(), gamePosition);
    EXPECT_EQ(camGo.transform().localRotation(), gameRotation);

    c.showTime(s);
    s.finish(0);
}
