#pragma once
// Writes a replay while the game runs. The frame loop only appends a few bytes per frame to a
// buffer; every few seconds of play the buffer goes to a writer thread, which packs it and writes
// it out, so the frame never waits for the disk. A failed write is reported once, on the game's
// thread, and recording stops; the game goes on.
#include "platform/replay/ReplayFile.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

class ReplayWriter {
  public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates the file and writes its prefix and header; on failure says why in `error`.
    bool open(const std::filesystem::path& file, const ReplayHeader& header, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    // One frame: its real time, the events it consumed and the state hash after it.
    void writeFrame(float deltaTime, const std::vector<DeviceEvent>& events, std::uint64_t hash);
    // Writes the end record, waits for the writer thread and closes the file. Returns false (and
    // has logged why) when any part of the replay could not be written.
    bool finish(std::uint64_t exitHash);
    std::uint64_t framesWritten() const { return frames_; }

    // Frames gathered before they are handed to the writer thread (about four seconds at 60 Hz).
    static constexpr int kFramesPerChunk = 256;

  private:
    void handOff();
    void writerLoop();
    // Packs and writes one batch of records; the writer thread's work.
    void writeChunk(const std::string& records);
    void reportFailure();

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::string pending_; // records of the frames not yet handed off
    int pendingFrames_ = 0;
    std::uint64_t frames_ = 0;
    std::uint32_t recordsCrc_ = 0; // CRC-32 of the records handed off so far
    bool ended_ = false;           // the end record is written (it is not in its own checksum)
    bool reported_ = false;

    std::thread thread_;
    bool threaded_ = false; // false in a build without threads: batches are written at hand-off
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_; // record bytes waiting to be packed and written
    bool closing_ = false;
    std::string failure_; // set by the writer thread when a write failed
};

} // namespace engine
