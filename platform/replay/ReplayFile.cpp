/*
 * Turns a recorded run into bytes and back. Writing goes from records to chunks: the append
 * functions add tagged records to a string, and packReplayChunk compresses a batch of them behind
 * a small checked head. Reading runs the other way: loadReplay fetches the file, parseReplay
 * checks and unpacks the chunks into one string, and parseReplayRecords walks it as header,
 * frames, end. Records carry no length of their own, so each put function and its read counterpart
 * must agree on the order and width of the fields. Reads go through ByteReader, and values are
 * checked against bounds before they are kept.
 */
#include "platform/replay/ReplayFile.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/StateHash.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Records, each starting with its tag byte.
constexpr char kHeaderTag = 'H';
// One per frame, 17 bytes plus its events: tag 1, frame time 4, event count 4, hash 8.
constexpr char kFrameTag = 'F';
constexpr char kEndTag = 'E';

// Bounds that no real run comes near; beyond them a file is taken as damaged rather than trusted
// with memory.
constexpr std::uint32_t kMaxChunkBytes = 16u << 20;
// Bounds the sum of all chunks once unpacked, since a small packed file can claim to grow very
// large.
constexpr std::size_t kMaxRecordBytes = 512u << 20;
constexpr std::uint32_t kMaxText = 1u << 20;
constexpr std::uint32_t kMaxListEntries = 1u << 20;
constexpr std::uint32_t kMaxEventsPerFrame = 1u << 16;
// What a real run can record: a calendar between these years, no frame longer than a day (a
// machine that slept), and no run longer than a century. Values outside are refused before they
// reach the clocks (whose 64-bit counts they would overflow).
constexpr std::int64_t kFirstCalendarMicros = 946684800LL * 1000000; // 2000-01-01 UTC
// In microseconds this is about 7.3e15, far below the signed 64-bit limit of about 9.2e18.
constexpr std::int64_t kLastCalendarMicros = 7258118400LL * 1000000; // 2200-01-01 UTC
constexpr float kMaxFrameSeconds = 86400.f;
// 3,155,760,000 seconds, summed over the frame times of the run.
constexpr double kMaxRunSeconds = 100.0 * 365.25 * 86400;
// A replay file itself: an hour of play at 60 frames a second takes a few MB.
constexpr std::size_t kMaxFileBytes = 256u << 20;

// ------------------------------------------------------------------ little-endian writing

void putU8(std::string& out, std::uint8_t v) {
    out.push_back(static_cast<char>(v));
}
// Lowest byte first, whatever the machine's own byte order: the version number 2 becomes 02 00 00
// 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Stores the bit pattern, not a decimal form, so the frame time read back is exactly the one
// recorded. The memcpy is the permitted way to view a float as an integer.
void putF32(std::string& out, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(out, bits);
}
void putF64(std::string& out, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU64(out, bits);
}
// The length comes first and no terminator follows, so text may hold any byte, zero included.
void putText(std::string& out, std::string_view text) {
    putU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// ------------------------------------------------------------------ reading with bounds

// Reads values from a byte range; any read past the end marks it as short and gives zeros.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    bool short_() const { return short_read_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }
    std::size_t position() const { return pos_; }

    std::uint8_t u8() {
        // Zero is also a valid value, so callers can tell a missing byte from a real one only by
        // asking short_().
        if (!need(1)) return 0;
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint32_t u32() {
        if (!need(4)) return 0;
        std::uint32_t v = 0;
        // The cast to an unsigned byte comes first because char may be signed: 0xFF would
        // otherwise widen to 0xFFFFFFFF and set all the higher bytes too.
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(static_cast<std::uint8_t>(bytes_[pos_++])) << (8 * i);
        return v;
    }
    std::uint64_t u64() {
        if (!need(8)) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t(static_cast<std::uint8_t>(bytes_[pos_++])) << (8 * i);
        return v;
    }
    float f32() {
        std::uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double f64() {
        std::uint64_t bits = u64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // False when the length is beyond the bound (the text is then left empty).
    bool text(std::string& out) {
        std::uint32_t n = u32();
        if (n > kMaxText) return false;
        // Running out of bytes still returns true, because the false result is kept for an
        // impossible length. Callers must check short_() as well.
        if (!need(n)) return true;
        out.assign(bytes_.substr(pos_, n));
        pos_ += n;
        return true;
    }
    // The result points into the reader's input without copying, so it is valid only as long as
    // that input is.
    std::string_view bytes(std::size_t n) {
        if (!need(n)) return {};
        std::string_view v = bytes_.substr(pos_, n);
        pos_ += n;
        return v;
    }

  private:
    // Every read passes through here first. Once one read has failed, all later ones fail too, so
    // a caller can read several fields in a row and check short_() once at the end.
    bool need(std::size_t n) {
        // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could for a
        // huge n.
        if (short_read_ || bytes_.size() - pos_ < n) {
            short_read_ = true;
            // Moving to the end makes atEnd() true after a failed read, so loops that test only
            // atEnd() also stop.
            pos_ = bytes_.size();
            return false;
        }
        return true;
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool short_read_ = false;
};

bool finite(float v) {
    return std::isfinite(v);
}

// Used in fault messages: %g keeps six significant digits, so 90000 gives "90000" and 2500000
// gives "2.5e+06".
std::string shortNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The order top, right, bottom, left must match readInsets.
void putInsets(std::string& out, const ScreenInsets& insets) {
    for (float v : {insets.top, insets.right, insets.bottom, insets.left})
        putF32(out, v);
}

// Insets no screen has: negative, not a number, or beyond any screen's size.
bool readInsets(ByteReader& in, ScreenInsets& out) {
    out.top = in.f32();
    out.right = in.f32();
    out.bottom = in.f32();
    out.left = in.f32();
    // NaN compares false with everything, so the two range tests alone would let it through.
    for (float v : {out.top, out.right, out.bottom, out.left})
        if (!finite(v) || v < 0 || v > 1e5f) return false;
    return true;
}

// A scale of 0 is "not recorded"; else pixels per point, far beyond any display's.
bool scaleInBounds(float scale) {
    return finite(scale) && scale >= 0 && scale <= 1000.f;
}

// Writes the kind, then only the fields that kind uses. A key takes 3 bytes, a resize 33 (kind 1,
// four floats 16, insets 16). With no length stored, a reader that does not know a kind cannot
// skip it.
void putEvent(std::string& out, const DeviceEvent& e) {
    putU8(out, static_cast<std::uint8_t>(e.kind));
    switch (e.kind) {
    case DeviceEvent::Kind::Key:
    case DeviceEvent::Kind::PointerButton:
    case DeviceEvent::Kind::PadButton:
        putU8(out, e.code);
        putU8(out, e.down ? 1 : 0);
        break;
    case DeviceEvent::Kind::PointerMove:
    case DeviceEvent::Kind::PadStick:
        putF32(out, e.x);
        putF32(out, e.y);
        break;
    case DeviceEvent::Kind::Focus:
        putU8(out, e.down ? 1 : 0);
        break;
    case DeviceEvent::Kind::Resize:
        putF32(out, e.x);
        putF32(out, e.y);
        putF32(out, e.dpi);
        putF32(out, e.scale);
        putInsets(out, e.insets);
        break;
    case DeviceEvent::Kind::Touch:
        putU8(out, e.code);
        putU8(out, e.down ? 1 : 0);
        putF32(out, e.x);
        putF32(out, e.y);
        break;
    case DeviceEvent::Kind::PadStickOf:
        putU8(out, e.code);
        putF32(out, e.x);
        putF32(out, e.y);
        break;
    case DeviceEvent::Kind::Count:
        break;
    }
}

// Reads one event as format `version` wrote it; false when it is not one this format can hold.
bool readEvent(ByteReader& in, DeviceEvent& e, std::uint32_t version) {
    const std::uint8_t kind = in.u8();
    // Checked before the cast, so that the switch below only meets kinds that exist.
    if (kind >= static_cast<std::uint8_t>(DeviceEvent::Kind::Count)) return false;
    // Fields that this kind does not store keep their defaults rather than values from an earlier
    // event.
    e = DeviceEvent{};
    e.kind = static_cast<DeviceEvent::Kind>(kind);
    // Accepts only the bytes 0 and 1, the two that putEvent writes; a 2 means that the bytes are
    // not what they should be.
    auto flag = [&](bool& out) {
        std::uint8_t v = in.u8();
        out = v == 1;
        return v <= 1;
    };
    switch (e.kind) {
    case DeviceEvent::Kind::Key:
        e.code = in.u8();
        return e.code < static_cast<int>(Key::Count) && flag(e.down);
    case DeviceEvent::Kind::PointerButton:
        e.code = in.u8();
        return e.code < 3 && flag(e.down);
    case DeviceEvent::Kind::PadButton:
        e.code = in.u8();
        // One code byte holds both the button and the pad number. A pad number of 0 passes here,
        // while PadStickOf below needs at least 1.
        return e.padButtonCode() < GamepadButton::Count && e.padNumber() <= Input::kGamepads && flag(e.down);
    case DeviceEvent::Kind::PadStickOf:
        e.code = in.u8();
        e.x = in.f32();
        e.y = in.f32();
        return e.code >= 1 && e.code <= Input::kGamepads && finite(e.x) && finite(e.y);
    case DeviceEvent::Kind::PointerMove:
    case DeviceEvent::Kind::PadStick:
        e.x = in.f32();
        e.y = in.f32();
        return finite(e.x) && finite(e.y);
    case DeviceEvent::Kind::Focus:
        return flag(e.down);
    case DeviceEvent::Kind::Resize:
        e.x = in.f32();
        e.y = in.f32();
        e.dpi = in.f32();
        // Version 1 wrote a resize as 13 bytes, ending after the dpi. Reading scale and insets
        // from it would swallow the bytes of the next event.
        if (version >= 2) {
            e.scale = in.f32();
            if (!scaleInBounds(e.scale) || !readInsets(in, e.insets)) return false;
        }
        // A size of zero is accepted; a negative one, or one of a million or more, is not.
        return finite(e.x) && finite(e.y) && finite(e.dpi) && e.x >= 0 && e.y >= 0 && e.x < 1e6f &&
               e.y < 1e6f;
    case DeviceEvent::Kind::Touch:
        e.code = in.u8();
        // Tested before the coordinates are read, but the byte order stays code, down, x, y as in
        // putEvent.
        if (!flag(e.down)) return false;
        e.x = in.f32();
        e.y = in.f32();
        return e.code < 16 && finite(e.x) && finite(e.y);
    case DeviceEvent::Kind::Count:
        break;
    }
    return false;
}

// Reads the header record's body as format `version` wrote it; false when a field is out of its
// bounds.
bool readHeader(ByteReader& in, ReplayHeader& h, std::uint32_t version) {
    if (!in.text(h.gameVersion)) return false;
    h.seed = in.u64();
    h.contentHash = in.u64();
    const std::uint8_t bits = in.u8();
    // Two flags share this byte: 1 for autoplay, 2 for headless, 3 for both. Any higher bit is
    // refused.
    if (bits > 3) return false;
    h.autoplay = bits & 1;
    h.recordedHeadless = bits & 2;
    if (!in.text(h.scene)) return false;
    const std::uint32_t flagCount = in.u32();
    if (flagCount > kMaxListEntries) return false;
    // Stops at the first short read. Otherwise a damaged count of a million would add a million
    // empty strings after the bytes had run out.
    for (std::uint32_t i = 0; i < flagCount && !in.short_(); ++i) {
        std::string flag;
        if (!in.text(flag)) return false;
        h.flags.push_back(std::move(flag));
    }
    const std::uint32_t valueCount = in.u32();
    if (valueCount > kMaxListEntries) return false;
    for (std::uint32_t i = 0; i < valueCount && !in.short_(); ++i) {
        std::string name, value;
        if (!in.text(name) || !in.text(value)) return false;
        h.values.emplace_back(std::move(name), std::move(value));
    }
    // Signed values travel as their unsigned bit pattern, so 0xFFFFFFFF comes back as -1 and fails
    // the test below.
    h.screenWidth = static_cast<std::int32_t>(in.u32());
    h.screenHeight = static_cast<std::int32_t>(in.u32());
    h.screenDpi = in.f32();
    if (h.screenWidth < 0 || h.screenHeight < 0 || h.screenWidth > 100000 || h.screenHeight > 100000 ||
        !finite(h.screenDpi))
        return false;
    // These fields sit in the middle of the record. Reading them from a version 1 file would shift
    // everything after them, starting with the calendar.
    if (version >= 2) {
        h.screenScale = in.f32();
        if (!scaleInBounds(h.screenScale) || !readInsets(in, h.safeArea)) return false;
    }
    h.calendarStartMicros = static_cast<std::int64_t>(in.u64());
    // One hour behind UTC, -3600, is stored as 0xFFFFF1F0 and the cast restores the sign. Up to a
    // day either way is accepted.
    h.localOffsetSeconds = static_cast<std::int32_t>(in.u32());
    if (h.localOffsetSeconds < -86400 || h.localOffsetSeconds > 86400) return false;
    const std::uint32_t prefCount = in.u32();
    if (prefCount > kMaxListEntries) return false;
    for (std::uint32_t i = 0; i < prefCount && !in.short_(); ++i) {
        StoredPref p;
        if (!in.text(p.key)) return false;
        const std::uint8_t kind = in.u8();
        // Checked before the cast because the kind decides how the value is read: 8 bytes for Int
        // or Float, otherwise a length and text.
        if (kind > 2) return false;
        p.kind = static_cast<StoredPref::Kind>(kind);
        if (p.kind == StoredPref::Kind::Int)
            p.intValue = static_cast<std::int64_t>(in.u64());
        else if (p.kind == StoredPref::Kind::Float)
            p.floatValue = in.f64();
        else if (!in.text(p.text))
            return false;
        h.prefs.push_back(std::move(p));
    }
    return true;
}

// Gives the same result as continueRecordsCrc starting from 0, which lets a checksum built up in
// pieces be compared with one taken over all the records.
std::uint32_t crcOf(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

} // namespace

// ------------------------------------------------------------------ writing

void appendHeaderRecord(std::string& out, const ReplayHeader& h) {
    putU8(out, kHeaderTag);
    putText(out, h.gameVersion);
    putU64(out, h.seed);
    putU64(out, h.contentHash);
    putU8(out, static_cast<std::uint8_t>((h.autoplay ? 1 : 0) | (h.recordedHeadless ? 2 : 0)));
    putText(out, h.scene);
    // Each list is preceded by its count, the only thing that tells the reader where the list
    // ends.
    putU32(out, static_cast<std::uint32_t>(h.flags.size()));
    for (const std::string& f : h.flags)
        putText(out, f);
    putU32(out, static_cast<std::uint32_t>(h.values.size()));
    for (const auto& [name, value] : h.values) {
        putText(out, name);
        putText(out, value);
    }
    putU32(out, static_cast<std::uint32_t>(h.screenWidth));
    putU32(out, static_cast<std::uint32_t>(h.screenHeight));
    putF32(out, h.screenDpi);
    putF32(out, h.screenScale);
    putInsets(out, h.safeArea);
    putU64(out, static_cast<std::uint64_t>(h.calendarStartMicros));
    putU32(out, static_cast<std::uint32_t>(h.localOffsetSeconds));
    putU32(out, static_cast<std::uint32_t>(h.prefs.size()));
    for (const StoredPref& p : h.prefs) {
        putText(out, p.key);
        putU8(out, static_cast<std::uint8_t>(p.kind));
        if (p.kind == StoredPref::Kind::Int)
            putU64(out, static_cast<std::uint64_t>(p.intValue));
        else if (p.kind == StoredPref::Kind::Float)
            putF64(out, p.floatValue);
        else
            putText(out, p.text);
    }
}

// An hour at 60 frames a second is 216,000 frames, so about 3.7 MB before packing, events not
// counted.
void appendFrameRecord(std::string& out, float deltaTime, const std::vector<DeviceEvent>& events,
                       std::uint64_t hash) {
    putU8(out, kFrameTag);
    putF32(out, deltaTime);
    // The count is capped at the same bound as the loop below, so it always equals the number of
    // events that follow. With 70,000 events, 65,536 are counted and written and the rest are left
    // out.
    putU32(out, static_cast<std::uint32_t>(std::min<std::size_t>(events.size(), kMaxEventsPerFrame)));
    for (std::size_t i = 0; i < events.size() && i < kMaxEventsPerFrame; ++i)
        putEvent(out, events[i]);
    putU64(out, hash);
}

void appendEndRecord(std::string& out, std::uint64_t frameCount, std::uint64_t exitHash,
                     std::optional<std::uint32_t> recordsCrc) {
    // Must come before the tag is appended: when the CRC is taken from `out`, it may cover only
    // the records before this one.
    const std::uint32_t crc = recordsCrc ? *recordsCrc : crcOf(out);
    putU8(out, kEndTag);
    putU64(out, frameCount);
    putU64(out, exitHash);
    putU32(out, crc);
}

// Continuing piece by piece gives the same CRC as one pass over the joined bytes, so a writer need
// not keep records it has already handed on. An empty string leaves the value unchanged.
std::uint32_t continueRecordsCrc(std::uint32_t crc, std::string_view records) {
    return static_cast<std::uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(records.data()), static_cast<uInt>(records.size())));
}

std::string replayFilePrefix() {
    // The size is passed because the magic has no terminating zero. With the version the prefix is
    // 12 bytes long.
    std::string out(kReplayMagic, sizeof kReplayMagic);
    putU32(out, kReplayFormatVersion);
    return out;
}

// The caller must keep a batch within kMaxChunkBytes, or parseReplay will refuse the chunk.
std::string packReplayChunk(std::string_view records) {
    // The worst-case size for this input, so the output always fits. compress2 takes packedSize as
    // the room available and sets it to the bytes used, which the resize below trims to.
    uLongf packedSize = compressBound(static_cast<uLong>(records.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(records.data()), static_cast<uLong>(records.size()), 6);
    packed.resize(packedSize);
    std::string chunk;
    putU32(chunk, static_cast<std::uint32_t>(records.size()));
    putU32(chunk, static_cast<std::uint32_t>(packed.size()));
    // Taken over the packed bytes, so a reader can detect damage before it unpacks anything.
    putU32(chunk, crcOf(packed));
    chunk += packed;
    return chunk;
}

// ------------------------------------------------------------------ reading

bool parseReplay(std::string_view bytes, Replay& out, std::string& fault) {
    out = Replay{};
    // Compares only as many bytes as there are, to tell a cut-off replay from a foreign file:
    // "TFRE" matches so far and is reported as truncated, while "RIFF" is reported as not a
    // replay.
    const std::size_t magicBytes = std::min(bytes.size(), sizeof kReplayMagic);
    if (std::memcmp(bytes.data(), kReplayMagic, magicBytes) != 0) {
        fault = "is damaged (it is not a replay file)";
        return false;
    }
    if (bytes.size() < sizeof kReplayMagic) {
        fault =
            bytes.empty() ? "is truncated (it is empty)" : "is truncated (it ends inside its first bytes)";
        return false;
    }
    ByteReader file(bytes.substr(sizeof kReplayMagic));
    const std::uint32_t version = file.u32();
    if (file.short_()) {
        fault = "is truncated (it ends inside the format version)";
        return false;
    }
    if (version < kOldestReplayFormatVersion || version > kReplayFormatVersion) {
        fault = "has format version " + std::to_string(version) + "; this game reads versions " +
                std::to_string(kOldestReplayFormatVersion) + " to " + std::to_string(kReplayFormatVersion);
        return false;
    }

    // Unpack every chunk; the records follow one another across chunk boundaries.
    std::string records;
    int chunk = 0;
    // A file cut exactly between two chunks leaves this loop without a fault; parseReplayRecords
    // then reports the absent end record.
    while (!file.atEnd()) {
        ++chunk;
        const std::uint32_t rawSize = file.u32();
        const std::uint32_t packedSize = file.u32();
        const std::uint32_t crc = file.u32();
        // One test covers the three reads above, since a short read makes the following ones short
        // too.
        if (file.short_()) {
            fault = "is truncated (it ends inside the head of chunk " + std::to_string(chunk) + ")";
            return false;
        }
        // Both sizes come from the file, so they are checked before any memory is reserved for
        // them.
        if (rawSize > kMaxChunkBytes || packedSize > kMaxChunkBytes ||
            records.size() + rawSize > kMaxRecordBytes) {
            fault = "is damaged (chunk " + std::to_string(chunk) + " claims an impossible size)";
            return false;
        }
        std::string_view packed = file.bytes(packedSize);
        if (file.short_()) {
            fault = "is truncated (it ends inside chunk " + std::to_string(chunk) + ")";
            return false;
        }
        if (crcOf(packed) != crc) {
            fault = "is damaged (chunk " + std::to_string(chunk) + " fails its checksum)";
            return false;
        }
        const std::size_t at = records.size();
        // Makes room at the end of the records so far and unpacks straight into it, without a
        // second buffer.
        records.resize(at + rawSize);
        uLongf unpacked = rawSize;
        // `unpacked` goes in as the room available and comes out as the bytes produced. A claimed
        // size that is too small makes uncompress fail; one that is too large succeeds but is
        // caught by the comparison.
        if (uncompress(reinterpret_cast<Bytef*>(records.data() + at), &unpacked,
                       reinterpret_cast<const Bytef*>(packed.data()),
                       static_cast<uLong>(packed.size())) != Z_OK ||
            unpacked != rawSize) {
            fault = "is damaged (chunk " + std::to_string(chunk) + " does not unpack)";
            return false;
        }
    }

    return parseReplayRecords(records, out, fault, version);
}

// Expects one header, any number of frames, then one end record with nothing after it. The loop
// ends only through a return: true at a valid end record, false at the first fault.
bool parseReplayRecords(std::string_view records, Replay& out, std::string& fault, std::uint32_t version) {
    out = Replay{};
    ByteReader in(records);
    if (in.atEnd()) {
        fault = "is truncated (it ends before its header)";
        return false;
    }
    // Evaluated left to right: the body is read only after the right tag, and short_() is asked
    // last because it covers every read before it.
    if (in.u8() != kHeaderTag || !readHeader(in, out.header, version) || in.short_()) {
        fault = "is damaged (its header cannot be read)";
        return false;
    }
    const std::int64_t start = out.header.calendarStartMicros;
    if (start < kFirstCalendarMicros || start > kLastCalendarMicros) {
        fault = "is damaged (its calendar start, " + std::to_string(start) +
                " µs since 1970, lies outside the years 2000 to 2200 that a run records)";
        return false;
    }
    // A double, because a float sum stops growing: from 524,288 s (about six days) neighbouring
    // floats lie 1/16 s apart, and adding a 1/60 s frame would change nothing.
    double runSeconds = 0;
    while (true) {
        if (in.atEnd()) {
            fault = "is truncated (it ends after frame " + std::to_string(out.frames.size()) +
                    " without its end record)";
            return false;
        }
        const std::uint8_t tag = in.u8();
        if (tag == kFrameTag) {
            ReplayFrame f;
            f.deltaTime = in.f32();
            const std::uint32_t count = in.u32();
            // A record cut off here reads as zeros and passes this test; the check after the hash
            // catches it.
            if (!finite(f.deltaTime) || f.deltaTime < 0 || count > kMaxEventsPerFrame) {
                // Frames are numbered from 1 in messages, and this one is not in the list yet,
                // hence the + 1.
                fault = "is damaged (frame " + std::to_string(out.frames.size() + 1) + " cannot be read)";
                return false;
            }
            runSeconds += double(f.deltaTime);
            if (f.deltaTime > kMaxFrameSeconds || runSeconds > kMaxRunSeconds) {
                fault = "is damaged (frame " + std::to_string(out.frames.size() + 1) +
                        " has a frame time of " + shortNumber(f.deltaTime) + " s; a run records at most " +
                        std::to_string(static_cast<int>(kMaxFrameSeconds)) +
                        " s a frame and a century in all)";
                return false;
            }
            // All events share one list, and a frame keeps only its start and count: if the first
            // frame has 3 events and the second 2, they start at 0 and 3.
            f.firstEvent = static_cast<std::uint32_t>(out.events.size());
            f.eventCount = count;
            for (std::uint32_t i = 0; i < count; ++i) {
                DeviceEvent e;
                // The short check stands inside the loop so that a large count in a cut-off file
                // stops at the first absent event.
                if (!readEvent(in, e, version) || in.short_()) {
                    fault =
                        "is damaged (frame " + std::to_string(out.frames.size() + 1) + " has a bad event)";
                    return false;
                }
                out.events.push_back(e);
            }
            f.hash = in.u64();
            if (in.short_()) {
                fault = "is damaged (frame " + std::to_string(out.frames.size() + 1) + " is cut short)";
                return false;
            }
            out.frames.push_back(f);
        } else if (tag == kEndTag) {
            // The tag has already been read, so the end record starts one byte back. After a
            // 100-byte header and two 17-byte frames the position is 135 and endAt is 134, the
            // length the checksum covers.
            const std::size_t endAt = in.position() - 1;
            const std::uint64_t frameCount = in.u64();
            out.exitHash = in.u64();
            // Files recorded before the records' checksum was added end here.
            std::optional<std::uint32_t> crc;
            if (!in.short_() && !in.atEnd()) crc = in.u32();
            // One to three bytes left where the checksum belongs make its read short, and bytes
            // after it leave atEnd() false; both are refused.
            if (in.short_() || frameCount != out.frames.size() || !in.atEnd()) {
                fault = "is damaged (its end record does not match its frames)";
                return false;
            }
            if (crc && *crc != crcOf(records.substr(0, endAt))) {
                fault = "is damaged (its records do not match the checksum written with them: the file was "
                        "changed after it was recorded)";
                return false;
            }
            out.recordsChecked = crc.has_value();
            return true;
        } else {
            fault = "is damaged (unknown record after frame " + std::to_string(out.frames.size()) + ")";
            return false;
        }
    }
}

// On failure `message` names the file and completes the sentence with the reason, from the file
// reader or from parseReplay.
bool loadReplay(const std::filesystem::path& file, Replay& out, std::string& message) {
    // The first bytes tell a replay from any other file before the rest is read.
    std::string bytes, why;
    if (!readFileStart(file, kMaxFileBytes, sizeof kReplayMagic, bytes, why)) {
        message = "replay " + file.string() + " " + why;
        return false;
    }
    // The whole file is read only if all the magic bytes are there and match. Otherwise `bytes`
    // keeps just the start, which is enough for parseReplay to say whether it is foreign or cut
    // short.
    if (bytes.size() == sizeof kReplayMagic && std::memcmp(bytes.data(), kReplayMagic, bytes.size()) == 0 &&
        !readBoundedFile(file, kMaxFileBytes, bytes, why)) {
        message = "replay " + file.string() + " " + why;
        return false;
    }
    std::string fault;
    if (!parseReplay(bytes, out, fault)) {
        message = "replay " + file.string() + " " + fault;
        return false;
    }
    return true;
}

std::uint64_t hashContentFolder(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order is unspecified and the hash depends on order, so without sorting the same
    // content could give different values.
    std::sort(files.begin(), files.end());
    StateHasher hash;
    for (const auto& f : files) {
        // The path relative to the root, with forward slashes, keeps the hash independent of where
        // the folder lies, while a renamed file still changes it.
        hash.add(std::string_view(std::filesystem::relative(f, root, ec).generic_string()));
        std::string bytes, why;
        readBoundedFile(f, kMaxDataFileBytes, bytes, why); // a file the game will not read hashes as empty
        hash.add(std::string_view(bytes));
    }
    return hash.value();
}

} // namespace engine
