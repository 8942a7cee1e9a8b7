/*
 * Copies, finds, replaces and validates daily tasks, and converts a day of them to and from its
 * JSON record. A day read back is judged by Valid, which decides whether it can still be used.
 */
#include "framework/meta/FTask.h"

#include "framework/meta/AProgress.h"
#include "framework/meta/ItemJson.h"

namespace Vornkit {

FTaskPtr FTask::Copy(const FTask& other) {
    auto t = std::make_shared<FTask>(other);
    // The member-wise copy shares both item pointers; separate items keep progress on a generated
    // task from altering its prototype.
    t->Progress = Item::Copy(other.Progress);
    t->Reward = Item::Copy(other.Reward);
    return t;
}

const char* StateName(FTask::EState state) {
    switch (state) {
    case FTask::EState::DISABLED:
        return "DISABLED";
    case FTask::EState::NEW:
        return "NEW";
    case FTask::EState::IDLE:
        return "IDLE";
    case FTask::EState::COMPLETE:
        return "COMPLETE";
    case FTask::EState::REWARD_CLAIMED:
        return "REWARD_CLAIMED";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UNKNOWN";
}

std::string FTask::ToString() const {
    return "Task " + std::to_string(Index) + " " + UID + " [" + StateName(State) + "] " +
           (Progress ? Progress->ToString() : std::string("no progress"));
}

FTaskPtr FUserTasks::Get(int index) const {
    for (const FTaskPtr& t : Data)
        if (t && t->Index == index) return t;
    return nullptr;
}

// Swaps the pointer in place, so list order is kept and holders of the old task still see the old
// one. Returns false when no entry has that Index.
bool FUserTasks::ReplaceTask(int index, const FTaskPtr& task) {
    for (FTaskPtr& t : Data)
        if (t && t->Index == index) {
            t = task;
            return true;
        }
    return false;
}

bool FUserTasks::Valid() const {
    if (Data.empty() || Created.IsMinValue()) return false;
    // Compares calendar dates, not elapsed time: a list created at 23:59 UTC expires a minute
    // later, one created at 00:01 lasts almost a day. A Created date in the future still passes.
    if (Created.ToUniversalTime().Date().Ticks < DateTime::UtcNow().Date().Ticks) return false;
    for (const FTaskPtr& t : Data)
        if (!t || !t->IsValid()) return false;
    return true;
}

namespace json {

Json writeTask(const FTaskPtr& t) {
    if (!t) return nullptr;
    Json j = Json::object();
    j["Index"] = t->Index;
    j["UID"] = t->UID;
    j["ImplUID"] = t->ImplUID;
    // State and Difficulty are stored by number, so their enumerator values are part of the record
    // format.
    j["State"] = static_cast<int>(t->State);
    j["Difficulty"] = static_cast<int>(t->Difficulty);
    j["Progress"] = write(t->Progress);
    j["Reward"] = write(t->Reward);
    return j;
}

FTaskPtr readTask(const Json& j) {
    if (j.is_null()) return nullptr;
    auto t = std::make_shared<FTask>();
    read(j, "Index", t->Index);
    read(j, "UID", t->UID);
    read(j, "ImplUID", t->ImplUID);
    readState(j, "State", t->State, 4, "Unknown task state.");
    read(j, "Difficulty", t->Difficulty);
    // If Progress ends up null, IsValid fails for this task and Valid then rejects the whole day.
    read(j, "Progress", t->Progress);
    read(j, "Reward", t->Reward);
    return t;
}

} // namespace json

std::string ToRecordJson(const FUserTasksPtr& tasks) {
    if (!tasks) return "null";
    json::Json j = json::Json::object();
    j["Data"] = json::writeList(tasks->Data, json::writeTask);
    j["Created"] = tasks->Created.ToIso8601();
    return json::dump(j);
}

bool FromRecordJson(std::string_view text, FUserTasksPtr& out, std::string& error) {
    return json::readRecord(text, out, error, [](const json::Json& j, FUserTasks& tasks) {
        json::readList(j, "Data", tasks.Data, json::readTask);
        json::read(j, "Created", tasks.Created);
    });
}

} // namespace Vornkit
