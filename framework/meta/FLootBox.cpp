/*
 * Copies loot boxes and converts the player's slots to and from their JSON record. The store
 * functions pass each slot through writeBox and readBox, so the two must agree on field names and
 * formats.
 */
#include "framework/meta/FLootBox.h"

#include "framework/meta/ItemJson.h"

namespace Vornkit {

FLootBoxPtr FLootBox::Copy(const FLootBox& other) {
    auto box = std::make_shared<FLootBox>(other);
    // The member-wise copy above shares the OpenConditions pointer; without this line, timer
    // progress on one box would show in the other.
    box->OpenConditions = Item::Copy(other.OpenConditions);
    return box;
}

bool FLootBox::IsSupply() const {
    return !UID.empty() && UID.starts_with("SUPPLY");
}

bool IsEmpty(const FLootBoxPtr& box) {
    return !box || box->UID.empty();
}

namespace json {

Json writeBox(const FLootBoxPtr& box) {
    // An empty slot is written as null, which readBox turns back into an absent box, so the other
    // slots keep their positions.
    if (!box) return nullptr;
    Json j = Json::object();
    j["UID"] = box->UID;
    j["OpenConditions"] = write(box->OpenConditions);
    j["GACHAuid"] = box->GACHAuid;
    // Stored as a number, so renumbering EState would change the meaning of existing records.
    j["State"] = static_cast<int>(box->State);
    j["TimeLabel"] = box->TimeLabel.ToIso8601();
    j["RewardAmount"] = box->RewardAmount;
    return j;
}

FLootBoxPtr readBox(const Json& j) {
    if (j.is_null()) return nullptr;
    auto box = std::make_shared<FLootBox>();
    read(j, "UID", box->UID);
    read(j, "OpenConditions", box->OpenConditions);
    // Restores the default empty item when the record held null.
    if (!box->OpenConditions) box->OpenConditions = std::make_shared<Item>();
    read(j, "GACHAuid", box->GACHAuid);
    readState(j, "State", box->State, 4, "Unknown loot box state.");
    read(j, "TimeLabel", box->TimeLabel);
    read(j, "RewardAmount", box->RewardAmount);
    return box;
}

} // namespace json

std::string ToRecordJson(const FLootBoxStorePtr& store) {
    if (!store) return "null";
    json::Json j = json::Json::object();
    j["Slots"] = json::writeList(store->Slots, json::writeBox);
    j["SimultaneousOpeningBoxesCount"] = store->SimultaneousOpeningBoxesCount;
    return json::dump(j);
}

bool FromRecordJson(std::string_view text, FLootBoxStorePtr& out, std::string& error) {
    return json::readRecord(text, out, error, [](const json::Json& j, FLootBoxStore& store) {
        json::readList(j, "Slots", store.Slots, json::readBox);
        json::read(j, "SimultaneousOpeningBoxesCount", store.SimultaneousOpeningBoxesCount);
    });
}

} // namespace Vornkit
