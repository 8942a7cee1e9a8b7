// Every stored number the game and the framework read, against hostile stored values (NaN,
// infinities, huge, negative, the wrong type) written straight into the store: each reads back
// inside its range, and a value that had to be changed is said in a warning.
#include "framework/core/Audio.h"
#include "framework/core/Persistence.h"
#include "game/state/Economy.h"
#include "game/state/StoredNumbers.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

#include <sqlite3.h>

#include <cmath>
#include <functional>

using engine::Prefs;

namespace {

// A hostile value as SQL, and the kind it is filed under (-1: the key's own kind).
struct Hostile {
    const char* name;
    const char* sql;
    int kind = -1;
};

const Hostile kHostile[] = {
    {"NaN", "NULL"}, // SQLite keeps a NaN as NULL
    {"PlusInfinity", "9e999"},
    {"MinusInfinity", "-9e999"},
    {"HugeWhole", "9223372036854775807"},
    {"HugeReal", "1e300"},
    {"Negative", "-1"},
    {"VeryNegative", "-1e30"},
    {"JustOverTheIntRange", "2147483648"},
    {"Text", "'many'"},
    {"Bytes", "x'00ff'"},
    {"OtherType", "'12'", 2},
};

// One number the game reads: its key, the reader the game uses, and its range.
struct Reader {
    std::string key;
    std::function<double()> read;
    double lo, hi;
    bool whole;
};

std::vector<Reader> readers() {
    std::vector<Reader> list;
    for (const StoredNumber& n : stored::all()) {
        const int index = n.perSkin ? 3 : 0;
        list.push_back(
            {n.keyFor(index),
             [n, index] { return n.whole ? n.readInt(index) : static_cast<double>(n.readFloat(index)); },
             n.lo, n.hi, n.whole});
    }
    // The economy as the menu and the fight see it.
    list.push_back(
        {"Money", [] { return (Economy::main().load(), Economy::main().Money()); }, 0, 2147483647, true});
    list.push_back(
        {"PowerMultiple", [] { return (Economy::main().load(), Economy::main().upgrade); }, 0, 1, false});
    list.push_back({"DefenceMultiple",
                    [] { return (Economy::main().load(), Economy::main().defenceUpgrade); }, 0, 1, false});
    // The framework's own.
    using Vornkit::Audio;
    using Vornkit::Persistence;
    list.push_back({"Lang", [] { return Persistence::Lang(); }, 0, 1, true});
    list.push_back({"VibrOnOff", [] { return Persistence::Vibration(); }, 0, 1, true});
    list.push_back({"SFXOnOff", [] { return Persistence::Sounds(); }, 0, 1, true});
    list.push_back({"BGMusicOnOff", [] { return Persistence::BGMusic(); }, 0, 1, true});
    list.push_back({"SOUND_VOLUME", [] { return Audio::SFXVolume(); }, 0, 1, false});
    list.push_back({"BG_MUSIC_VOLUME", [] { return Audio::BGMusicVolume(); }, 0, 1, false});
    list.push_back({"LastActiveSFXVolume", [] { return Audio::LastActiveSFXVolume(); }, 0, 1, false});
    list.push_back({"LastActiveBGVolume", [] { return Audio::LastActiveBGVolume(); }, 0, 1, false});
    return list;
}

class StoredNumbers : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Prefs::open(folder.path())); }
    void TearDown() override {
        sqlite3_close(other);
        Prefs::close();
    }
    // Writes a value the way another program (or a damaged file) could, and opens the store
    // again, as the game's next start would read it.
    void writeRaw(const std::string& key, int kind, const std::string& sql) {
        Prefs::close();
        if (!other) {
            ASSERT_EQ(sqlite3_open((folder.path() / Prefs::kFileName).c_str(), &other), SQLITE_OK);
        }
        const std::string statement =
            "INSERT OR REPLACE INTO prefs VALUES('" + key + "', " + std::to_string(kind) + ", " + sql + ");";
        EXPECT_EQ(sqlite3_exec(other, "PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
        ASSERT_TRUE(Prefs::open(folder.path()));
    }
    sqlite3* other = nullptr; // another program's connection to the game's store
    tftest::TempFolder folder;
    engine::LogCapture log;
};

TEST_F(StoredNumbers, EveryKeyReadsInsideItsRangeWhateverIsStored) {
    for (const Reader& r : readers()) {
        for (const Hostile& h : kHostile) {
            SCOPED_TRACE(r.key + " = " + h.name);
            writeRaw(r.key, h.kind >= 0 ? h.kind : r.whole ? 0 : 1, h.sql);
            log.clear();
            const double v = r.read();
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_GE(v, r.lo);
            EXPECT_LE(v, r.hi);
            if (r.whole) {
                EXPECT_EQ(v, std::floor(v));
            }
            // Only a value of the other type reads silently as the default (as it always has); a
            // stored number that had to be changed is always said, naming its key.
            const bool inRange = std::string(h.name) == "Negative" && r.lo <= -1;
            if (h.kind < 0 && !inRange) {
                bool said = false;
                for (const auto& e : log.entries())
                    said = said || (e.level == engine::LogLevel::Warning &&
                                    e.text.find("'" + r.key + "'") != std::string::npos);
                EXPECT_TRUE(said) << "no warning for a changed value";
            }
        }
    }
}

TEST_F(StoredNumbers, OutOfRangeValuesAreHeldAtTheNearerEnd) {
    writeRaw("Money", 0, "9223372036854775807");
    EXPECT_EQ(stored::kMoney.readInt(), 2147483647);
    EXPECT_TRUE(log.contains(
        engine::LogLevel::Warning,
        "Stored value of 'Money' (9223372036854775807) is outside 0..2147483647; using 2147483647"));
    writeRaw("Money", 0, "1e300");
    EXPECT_EQ(stored::kMoney.readInt(), 2147483647) << "a real number under a whole-number key";
    writeRaw("Money", 0, "-40");
    EXPECT_EQ(stored::kMoney.readInt(), 0) << "a negative balance is not kept";
    writeRaw("PowerMultiple", 1, "1e300");
    writeRaw("DefenceMultiple", 1, "-1e30");
    Economy::main().load();
    EXPECT_EQ(Economy::main().upgrade, 1.f);
    EXPECT_EQ(Economy::main().defenceUpgrade, 0.f);
    EXPECT_EQ(Economy::main().needMoney, 210) << "priced from the held value";
    writeRaw("PowerMultiple", 1, "'strong'");
    EXPECT_EQ(stored::kPowerMultiple.readFloat(), 0.f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "Stored value of 'PowerMultiple' (strong) is not a number; using 0.000000"));
}

TEST_F(StoredNumbers, MoneySaturatesInsteadOfWrapping) {
    Economy& economy = Economy::main();
    economy.setMoney(2147483647);
    economy.AddMoney(10); // overflowed the 32-bit balance before
    EXPECT_EQ(economy.Money(), 2147483647);
    EXPECT_EQ(Prefs::getInt("Money"), 2147483647);
    economy.AddMoney(-2147483647);
    EXPECT_EQ(economy.Money(), 0);
    economy.AddMoney(-5);
    EXPECT_EQ(economy.Money(), 0) << "never below zero";
    economy.setMoney(0);
}

TEST_F(StoredNumbers, SoundValuesPassThrough) {
    for (const Reader& r : readers()) {
        SCOPED_TRACE(r.key);
        const double inside = r.whole ? 1 : 0.5;
        writeRaw(r.key, r.whole ? 0 : 1, r.whole ? "1" : "0.5");
        log.clear();
        EXPECT_EQ(r.read(), inside);
        for (const auto& e : log.entries())
            EXPECT_NE(e.level, engine::LogLevel::Warning) << e.text;
    }
}

} // namespace
