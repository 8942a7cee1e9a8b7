// The replay reader: any bytes either fail with a fault text or give a replay that writes back
// to records which read as the same replay. The first byte chooses what the rest is: a whole file
// (chunks, checksums, packing) or the unpacked records, so that the record reader is reached
// without first guessing a checksum.
#include "FuzzSupport.h"
#include "platform/replay/ReplayFile.h"

namespace {

std::string records(const engine::Replay& r) {
    std::string out;
    engine::appendHeaderRecord(out, r.header);
    for (const engine::ReplayFrame& f : r.frames) {
        std::vector<engine::DeviceEvent> events(r.events.begin() + f.firstEvent,
                                                r.events.begin() + f.firstEvent + f.eventCount);
        engine::appendFrameRecord(out, f.deltaTime, events, f.hash);
    }
    engine::appendEndRecord(out, r.frames.size(), r.exitHash);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool wholeFile = (data[0] & 1) == 0;
    auto input = fuzz::text(data + 1, size - 1);
    engine::Replay replay;
    std::string fault;
    const bool ok = wholeFile ? engine::parseReplay(input, replay, fault)
                              : engine::parseReplayRecords(input, replay, fault);
    if (!ok) {
        fuzz::require(fault.rfind("is ", 0) == 0 || fault.rfind("has format version ", 0) == 0,
                      "a fault text");
        return 0;
    }
    fuzz::require(fault.empty(), "no fault on success");
    const std::string first = records(replay);
    engine::Replay again;
    fuzz::require(engine::parseReplayRecords(first, again, fault), "written records read back");
    fuzz::require(records(again) == first, "the same replay after a round trip");
    const std::string file = engine::replayFilePrefix() + engine::packReplayChunk(first);
    fuzz::require(engine::parseReplay(file, again, fault) && records(again) == first,
                  "a packed file reads back");
    return 0;
}
