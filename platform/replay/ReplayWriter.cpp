/*
 * Gathers frame records in a buffer and passes them in batches to a writer thread, or writes them
 * directly in a build without threads. open must succeed before writeFrame has any effect, and
 * finish ends the recording. The mutex guards the queue, the closing flag and the failure text;
 * the pending buffer and the running checksum belong to the calling thread.
 */
#include "platform/replay/ReplayWriter.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>

namespace engine {

// A recording still open here gets an end record with exit hash 0.
ReplayWriter::~ReplayWriter() {
    if (file_) finish(0);
}

bool ReplayWriter::open(const std::filesystem::path& file, const ReplayHeader& header, std::string& error) {
    path_ = file;
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    std::string first = replayFilePrefix();
    std::string records;
    appendHeaderRecord(records, header);
    // The header is the first record, so the running checksum starts with it.
    recordsCrc_ = continueRecordsCrc(0, records);
    first += packReplayChunk(records);
    if (std::fwrite(first.data(), 1, first.size(), file_) != first.size() || std::fflush(file_) != 0) {
        error = std::strerror(errno);
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threaded_ = false; // a browser build without threads writes each batch when it is handed off
#else
    // Started only after the header is written; from here until the join in finish, only this
    // thread touches file_.
    thread_ = std::thread([this] { writerLoop(); });
    threaded_ = true;
#endif
    return true;
}

void ReplayWriter::writeFrame(float deltaTime, const std::vector<DeviceEvent>& events, std::uint64_t hash) {
    if (!file_) return;
    appendFrameRecord(pending_, deltaTime, events, hash);
    ++frames_;
    if (++pendingFrames_ >= kFramesPerChunk) handOff();
}

void ReplayWriter::handOff() {
    if (pending_.empty()) return;
    // Skipped for the last batch, which finish has already counted and which now contains the end
    // record.
    if (!ended_) recordsCrc_ = continueRecordsCrc(recordsCrc_, pending_);
    if (!threaded_) {
        writeChunk(pending_);
    } else {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(pending_));
        }
        wake_.notify_one();
    }
    // A moved-from string has no specified content, so it is emptied before reuse.
    pending_.clear();
    pendingFrames_ = 0;
    reportFailure();
}

void ReplayWriter::reportFailure() {
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        failure = failure_;
    }
    if (failure.empty() || reported_) return;
    reported_ = true;
    log::error("Replay " + path_.string() + " could not be written (" + failure + "); recording stopped");
}

void ReplayWriter::writerLoop() {
    while (true) {
        std::string records;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            // The queue is drained before closing takes effect, so no batch is lost.
            if (queue_.empty()) return; // closing and nothing left
            records = std::move(queue_.front());
            queue_.pop_front();
            if (!failure_.empty()) continue; // after a failure the rest is dropped
        }
        writeChunk(records);
    }
}

void ReplayWriter::writeChunk(const std::string& records) {
    const std::string chunk = packReplayChunk(records);
    if (std::fwrite(chunk.data(), 1, chunk.size(), file_) != chunk.size() || std::fflush(file_) != 0) {
        std::lock_guard lock(mutex_);
        if (failure_.empty()) failure_ = std::strerror(errno);
    }
}

bool ReplayWriter::finish(std::uint64_t exitHash) {
    if (!file_) return false;
    // Must precede appendEndRecord, which adds to the same buffer.
    recordsCrc_ = continueRecordsCrc(recordsCrc_, pending_);
    appendEndRecord(pending_, frames_, exitHash, recordsCrc_);
    ended_ = true;
    handOff();
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_one();
    // Joining first ensures that the last batch is written before the file closes.
    if (thread_.joinable()) thread_.join();
    if (std::fclose(file_) != 0) {
        std::lock_guard lock(mutex_);
        if (failure_.empty()) failure_ = std::strerror(errno);
    }
    file_ = nullptr;
    reportFailure();
    return failure_.empty();
}

} // namespace engine
