#pragma once
// One loot box (also a catalogue template and a slot definition) and the player's row of slots.
#include "framework/core/DateTime.h"
#include "framework/meta/Item.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vornkit {

struct FLootBox;
using FLootBoxPtr = std::shared_ptr<FLootBox>;

struct FLootBox {
    enum class EState { NONE = 0, NEW = 1, IDLE = 2, OPENING = 3, READY_TO_OPEN = 4 };

    // Box kind; a kind starting with "SUPPLY" is a supply box.
    std::string UID;
    // Amount = whole seconds elapsed since opening began; MaxAmount = seconds the opening takes.
    ItemPtr OpenConditions = std::make_shared<Item>();
    // The reward table drawn from.
    std::string GACHAuid;
    EState State = EState::NONE;
    // UTC moment the opening timer started (moved earlier by speed-ups); minimal when none ran.
    DateTime TimeLabel;
    // Draws per opening.
    int RewardAmount = 0;

    // Every field, with a fresh copy of OpenConditions.
    static FLootBoxPtr Copy(const FLootBox& Other);
    bool IsSupply() const;
};

// No box, or a box without a UID.
bool IsEmpty(const FLootBoxPtr& Box);

struct FLootBoxStore {
    // An absent entry is an empty slot.
    std::vector<FLootBoxPtr> Slots;
    // The most non-supply boxes that may be opening at once.
    int SimultaneousOpeningBoxesCount = 0;
};
using FLootBoxStorePtr = std::shared_ptr<FLootBoxStore>;

// Stored record: {"Slots":[box or null],"SimultaneousOpeningBoxesCount":n}; "null" for none.
std::string ToRecordJson(const FLootBoxStorePtr& store);
bool FromRecordJson(std::string_view text, FLootBoxStorePtr& out, std::string& error);

} // namespace Vornkit
