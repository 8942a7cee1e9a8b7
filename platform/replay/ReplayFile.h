#pragma once
// The replay file: everything needed to play a run again bit for bit. A header (the game's
// version, the random seed, a hash of the content files, the options that shape the run, the
// screen, the calendar and the whole preference store as the run began), then for every frame
// its real frame time, the device events it consumed and the state hash after it, then an end
// record with the hash at exit.
//
// On disk: "TFREPLAY", the format version (4 bytes, little endian), then chunks. A chunk is its
// unpacked size, its packed size and the CRC-32 of the packed bytes (4 bytes each), then the
// bytes packed with zlib. The chunks' unpacked bytes, in order, are the records; a record never
// spans two chunks, and the header is alone in the first one. The end record carries the CRC-32
// of all the records before it (files written before it was added end without it).
//
// Version 2 added the screen's scale and safe-area insets to the header and to every resize
// event; a version 1 file still reads, its scale read as 0 ("not recorded").
#include "platform/input/DeviceEvent.h"
#include "platform/prefs/Prefs.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

inline constexpr std::uint32_t kReplayFormatVersion = 2;
inline constexpr std::uint32_t kOldestReplayFormatVersion = 1;
inline constexpr char kReplayMagic[8] = {'T', 'F', 'R', 'E', 'P', 'L', 'A', 'Y'};

struct ReplayHeader {
    std::string gameVersion;
    std::uint64_t seed = 0;
    std::uint64_t contentHash = 0;
    bool autoplay = false;
    bool recordedHeadless = false;
    std::string scene;                                       // empty: the build's first scene
    std::vector<std::string> flags;                          // the game's own switches that were on
    std::vector<std::pair<std::string, std::string>> values; // the game's own options with their values
    int screenWidth = 0, screenHeight = 0;
    float screenDpi = 0;
    float screenScale = 0;                // pixels per point; 0: not recorded (a version 1 file)
    ScreenInsets safeArea{};              // the safe area's insets in pixels
    std::int64_t calendarStartMicros = 0; // UTC, since the Unix epoch
    std::int32_t localOffsetSeconds = 0;  // local time minus UTC when the run began
    std::vector<StoredPref> prefs;        // the store as the run began, ordered by key

    bool operator==(const ReplayHeader&) const = default;
};

struct ReplayFrame {
    float deltaTime = 0;          // real seconds the frame was given
    std::uint32_t firstEvent = 0; // into Replay::events
    std::uint32_t eventCount = 0;
    std::uint64_t hash = 0; // the state hash when the frame was over
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    std::vector<DeviceEvent> events;
    std::uint64_t exitHash = 0;
    // Whether the end record carried the checksum of every record before it (and it matched):
    // such a file is as it was recorded, so a divergence is the game's own fault.
    bool recordsChecked = false;
};

// --- writing (the records, before they are cut into chunks) ---
void appendHeaderRecord(std::string& out, const ReplayHeader& header);
void appendFrameRecord(std::string& out, float deltaTime, const std::vector<DeviceEvent>& events,
                       std::uint64_t hash);
// The end record carries the CRC-32 of every record before it: `recordsCrc`, or when it is not
// given the CRC of `out` itself (for a caller that holds all the records).
void appendEndRecord(std::string& out, std::uint64_t frameCount, std::uint64_t exitHash,
                     std::optional<std::uint32_t> recordsCrc = std::nullopt);
// The CRC-32 of records, carried on from the CRC of those before them (0 for the first).
std::uint32_t continueRecordsCrc(std::uint32_t crc, std::string_view records);
// The file's first bytes (magic and version).
std::string replayFilePrefix();
// One chunk of the file holding these record bytes.
std::string packReplayChunk(std::string_view records);

// --- reading ---
// Reads a whole replay file's bytes. On a fault returns false and says what is wrong in `fault`
// ("is truncated ...", "is damaged ...", "has format version ..."), without the file's name.
bool parseReplay(std::string_view bytes, Replay& out, std::string& fault);
// Reads the records once unpacked from their chunks (the part of parseReplay after the chunks),
// as the file's format version wrote them.
bool parseReplayRecords(std::string_view records, Replay& out, std::string& fault,
                        std::uint32_t version = kReplayFormatVersion);
// Reads the file; a fault message names the file: "replay FILE is damaged (...)".
bool loadReplay(const std::filesystem::path& file, Replay& out, std::string& message);

// A hash of every file under the content folder (names and bytes), so a replay can tell that it
// was recorded on other levels, skins or tuning.
std::uint64_t hashContentFolder(const std::filesystem::path& root);

} // namespace engine
