/*
 * Runs the slot row as a state machine: BoxAction reads a box's state and calls the step that
 * moves it on, NEW to IDLE to OPENING to READY_TO_OPEN. PlayerBoxes is the shared state; BeginPlay
 * fills it from the save or the layout, and while it is null the slot methods find no valid slot.
 * Progress is derived from a box's start time, so Tick only has to notice when a box is due. State
 * changes end in UpdateEvent, which tells listeners and saves.
 */
#include "framework/meta/LootBoxController.h"

#include "framework/core/Persistence.h"
#include "framework/core/Utils.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace Vornkit {

using EState = FLootBox::EState;

void LootBoxController::BeginPlay() {
    if (Gacha* gacha = GACHA.get()) gacha->Init(Data ? Data->GACHAData.get() : nullptr);
    static const FLootBoxStore kNoLayout;
    const FLootBoxStore& layout = Data ? Data->StoreSettings : kNoLayout;

    FLootBoxStorePtr loaded = Load();
    // Slots are matched by index, so a saved row is kept only when it is as long as the layout.
    if (loaded && loaded->Slots.size() == layout.Slots.size()) {
        PlayerBoxes = loaded;
        for (std::size_t i = 0; i < layout.Slots.size(); ++i)
            ReconcileSlot(i, layout.Slots[i]);
    } else {
        // A new player's first start is no fault (an info line); replacing a stored store loses
        // the player's boxes (a warning). One that could not be read was reported as an error.
        if (loaded)
            engine::log::warning("Init new Loot boxes store for player!");
        else
            engine::log::info("Init new Loot boxes store for player!");
        PlayerBoxes = std::make_shared<FLootBoxStore>();
        for (const FLootBoxPtr& setting : layout.Slots) {
            if (setting && setting->IsSupply()) {
                if (FLootBoxPtr box = Data->GetBox(setting->UID))
                    PlayerBoxes->Slots.push_back(FLootBox::Copy(*box));
            } else {
                PlayerBoxes->Slots.push_back(nullptr);
            }
        }
        // A new player's supply boxes start ready.
        for (std::size_t i = 0; i < PlayerBoxes->Slots.size(); ++i) {
            const FLootBoxPtr& box = PlayerBoxes->Slots[i];
            if (IsEmpty(box) || !box->IsSupply()) continue;
            // SpeedUp ignores a box without a start time, so the label comes first. Moving it back
            // by the full MaxAmount makes the timer due at once: with 3600 the box counts 3600
            // elapsed seconds and turns READY_TO_OPEN.
            box->TimeLabel = DateTime::UtcNow();
            SpeedUp(static_cast<int>(i), box->OpenConditions->MaxAmount);
        }
    }
    PlayerBoxes->SimultaneousOpeningBoxesCount = layout.SimultaneousOpeningBoxesCount;
    EventOnInitDone.invoke(PlayerBoxes);
    // Restarts supply boxes that were saved at rest. Those already OPENING keep their start time,
    // so time spent away counts, and ready ones wait to be opened.
    for (std::size_t i = 0; i < PlayerBoxes->Slots.size(); ++i) {
        const FLootBoxPtr& box = PlayerBoxes->Slots[i];
        if (!IsEmpty(box) && box->IsSupply() && (box->State == EState::NONE || box->State == EState::IDLE))
            StartOpen(static_cast<int>(i));
    }
    Save();
}

// Brings one stored slot into line with the layout. A UID the catalogue lacks leaves the slot as
// it was; a null slot gets a fresh copy of the template; a supply box already in a supply slot
// keeps its state and start time while its conditions and reward count are refreshed.
void LootBoxController::ReconcileSlot(std::size_t i, const FLootBoxPtr& setting) {
    FLootBoxPtr& mine = PlayerBoxes->Slots[i];
    if (IsEmpty(setting)) {
        // A supply slot that left the layout.
        if (!IsEmpty(mine) && mine->IsSupply()) mine = nullptr;
        return;
    }
    FLootBoxPtr catalogue = Data->GetBox(setting->UID);
    if (!catalogue) return;
    if (!mine || !setting->IsSupply()) {
        mine = FLootBox::Copy(*catalogue);
    } else if (mine->IsSupply()) {
        // The elapsed amount survives the swap of conditions: 600 of 3600 seconds becomes 600 of
        // 1800 when the catalogue has shortened the wait.
        int elapsed = mine->OpenConditions ? mine->OpenConditions->Amount : 0;
        mine->OpenConditions = Item::Copy(catalogue->OpenConditions);
        mine->OpenConditions->Amount = elapsed;
        mine->RewardAmount = catalogue->RewardAmount;
    }
}

void LootBoxController::ToggleTick(bool on) {
    if (on) {
        if (TickRoutine) {
            engine::log::error("Tick Coroutine is already running!");
            return;
        }
        TickRoutine = startCoroutine(Tick());
    } else {
        if (!TickRoutine) {
            engine::log::error("Unable to stop coroutine: Tick Coroutine is not running!");
            return;
        }
        TickRoutine->stop();
        TickRoutine.reset();
    }
}

engine::Task<> LootBoxController::Tick() {
    while (true) {
        if (!gameObject().activeInHierarchy()) co_return;
        if (PlayerBoxes) {
            std::vector<FLootBoxPtr> slots = PlayerBoxes->Slots; // an event may change the row
            for (const FLootBoxPtr& box : slots)
                if (!IsEmpty(box) && box->State == EState::OPENING) UpdateBoxTimer(box);
        }
        co_await engine::waitSeconds(1.0);
    }
}

// Amount is recomputed from the start time, not incremented, so late or missed ticks lose nothing.
// Listeners and the save are reached from here only when the box is due: with MaxAmount 60, 59
// seconds changes just Amount and 60 makes the box ready.
void LootBoxController::UpdateBoxTimer(const FLootBoxPtr& box) {
    if (!box) return;
    double elapsed = DateTime::UtcNow().SecondsSince(box->TimeLabel);
    box->OpenConditions->Amount = RoundToInt(static_cast<float>(elapsed));
    if (box->OpenConditions->Amount >= box->OpenConditions->MaxAmount) {
        box->State = EState::READY_TO_OPEN;
        UpdateEvent();
    }
}

void LootBoxController::BoxAction(int slot, int amount) {
    FLootBoxPtr box = GetMyBox(slot);
    if (IsEmpty(box)) return;
    switch (box->State) {
    case EState::NEW:
        SetIdle(slot);
        break;
    case EState::IDLE:
        StartOpen(slot);
        break;
    case EState::OPENING:
        SpeedUp(slot, amount);
        break;
    case EState::READY_TO_OPEN:
        OpenSlot(slot);
        break;
    case EState::NONE:
        break;
    }
}

// Returns the slot used, or -1 when the UID is unknown or the row is full or missing. The slot
// gets a copy, since the timer writes into the box's conditions and must not alter the template.
int LootBoxController::AddBox(std::string_view uid) {
    FLootBoxPtr catalogue = Data ? Data->GetBox(uid) : nullptr;
    if (!catalogue) {
        engine::log::error("Unable to find loot box by UID: " + std::string(uid));
        return -1;
    }
    int slot = FreeSlotIndex();
    if (slot < 0) {
        engine::log::error("There is no free slot!");
        return -1;
    }
    FLootBoxPtr box = FLootBox::Copy(*catalogue);
    box->State = EState::NEW;
    PlayerBoxes->Slots[static_cast<std::size_t>(slot)] = box;
    UpdateEvent();
    return slot;
}

bool LootBoxController::ValidSlot(int slot) const {
    return PlayerBoxes && slot >= 0 && slot < static_cast<int>(PlayerBoxes->Slots.size());
}

FLootBoxPtr LootBoxController::GetMyBox(int slot) const {
    if (!ValidSlot(slot)) {
        engine::log::error("GetMyBox -> Bad Parameters!");
        return nullptr;
    }
    return PlayerBoxes->Slots[static_cast<std::size_t>(slot)];
}

void LootBoxController::SetIdle(int slot) {
    FLootBoxPtr box = GetMyBox(slot);
    if (!box) return;
    box->State = EState::IDLE;
    UpdateEvent();
}

void LootBoxController::StartOpen(int slot) {
    FLootBoxPtr box = GetMyBox(slot);
    if (!box) {
        engine::log::error("Unablet o fidn box in slot! " + std::to_string(slot));
        return;
    }
    // Supply boxes bypass the limit, otherwise they could not restart while ordinary boxes fill
    // it.
    if (!box->IsSupply() && OpeningLimitReached()) {
        engine::log::error("Simultaneous opening boxes limit reached!");
        return;
    }
    box->TimeLabel = DateTime::UtcNow();
    box->OpenConditions->Amount = 0;
    box->State = EState::OPENING;
    UpdateEvent();
}

// Shortens the wait by moving the start time back: 100 seconds elapsed with an amount of 50 reads
// as 150.
void LootBoxController::SpeedUp(int slot, int amount) {
    FLootBoxPtr box = GetMyBox(slot);
    if (!box || box->TimeLabel.IsMinValue()) return;
    box->TimeLabel = box->TimeLabel.AddSeconds(-static_cast<double>(amount));
    UpdateBoxTimer(box);
    UpdateEvent();
}

void LootBoxController::OpenSlot(int slot) {
    FLootBoxPtr box = GetMyBox(slot);
    if (IsEmpty(box)) return;
    OpenBox(box, 1);
    if (!box->IsSupply()) {
        RemoveBoxFromSlot(slot);
        return;
    }
    box->OpenConditions->Amount = 0;
    box->State = EState::IDLE;
    box->TimeLabel = DateTime::MinValue();
    StartOpen(slot);
}

// The product is formed in 64 bits and capped before it is narrowed to int: 100000 openings of 50
// rewards give 5000000, cut to 1000000 draws. Listeners get the number of openings, not of draws.
void LootBoxController::OpenBox(const FLootBoxPtr& box, int amount) {
    if (!box) return;
    long long draws = static_cast<long long>(amount) * box->RewardAmount;
    int n = draws > 1'000'000 ? 1'000'000 : static_cast<int>(draws);
    std::shared_ptr<std::vector<ItemPtr>> rewards = GACHA ? GACHA->OpenBox(box->GACHAuid, n) : nullptr;
    EventOnLootBoxOpenReward.invoke(box, amount, rewards);
}

void LootBoxController::RemoveBoxFromSlot(int slot) {
    if (!ValidSlot(slot)) return;
    PlayerBoxes->Slots[static_cast<std::size_t>(slot)] = nullptr;
    UpdateEvent();
}

int LootBoxController::FreeSlotIndex() const {
    if (!PlayerBoxes) return -1;
    for (std::size_t i = 0; i < PlayerBoxes->Slots.size(); ++i)
        if (IsEmpty(PlayerBoxes->Slots[i])) return static_cast<int>(i);
    return -1;
}

int LootBoxController::FreeSlotsAmount() const {
    if (!PlayerBoxes) return 0;
    int n = 0;
    for (const FLootBoxPtr& box : PlayerBoxes->Slots)
        if (!box) ++n;
    return n;
}

int LootBoxController::OpeningBoxAmount(bool bExceptSupply) const {
    if (!PlayerBoxes) return 0;
    int n = 0;
    for (const FLootBoxPtr& box : PlayerBoxes->Slots)
        if (!IsEmpty(box) && box->State == EState::OPENING && !(bExceptSupply && box->IsSupply())) ++n;
    return n;
}

// Counts ordinary boxes only, so with a limit of 1 a running supply box still leaves room for one
// of them. Without a store it compares 0 with 0 and reports the limit as reached.
bool LootBoxController::OpeningLimitReached() const {
    return OpeningBoxAmount(true) >= (PlayerBoxes ? PlayerBoxes->SimultaneousOpeningBoxesCount : 0);
}

// Listeners run before the save, so changes they make to the store are stored too.
void LootBoxController::UpdateEvent() {
    EventOnUpdate.invoke(PlayerBoxes);
    Save();
}

void LootBoxController::Save() const {
    Persistence::SaveEncrypted(SaveKey, PlayerBoxes);
}

FLootBoxStorePtr LootBoxController::Load() const {
    return Persistence::GetEncrypted<FLootBoxStorePtr>(SaveKey, nullptr);
}

} // namespace Vornkit
