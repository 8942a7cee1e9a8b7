#pragma once
// The player's row of loot-box slots: boxes are unlocked, opened against a UTC timer (which can
// be shortened) and opened for rewards drawn from their reward table. Supply slots hold a
// permanent box that restarts its timer each time it is opened. The rewards go to the host
// through EventOnLootBoxOpenReward; nothing is credited here. Nothing happens until the host
// calls BeginPlay, and timers advance only while the host has switched ticking on.
#include "framework/meta/FLootBox.h"
#include "framework/meta/Gacha.h"
#include "framework/meta/LootBoxConfigSO.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

#include <memory>
#include <optional>
#include <vector>

namespace Vornkit {

class LootBoxController : public engine::Component {
  public:
    static constexpr const char* SaveKey = "LootBoxesKey";

    std::shared_ptr<LootBoxConfigSO> Data;
    engine::Ref<Gacha> GACHA;
    FLootBoxStorePtr PlayerBoxes;

    engine::Event<const FLootBoxStorePtr&> EventOnInitDone;
    engine::Event<const FLootBoxStorePtr&> EventOnUpdate;
    // (box, openings, drawn rewards or null when its reward table does not exist)
    engine::Event<const FLootBoxPtr&, int, const std::shared_ptr<std::vector<ItemPtr>>&>
        EventOnLootBoxOpenReward;

    void BeginPlay();
    void ToggleTick(bool bNewTickFlag);
    void BoxAction(int SlotNum, int Amount);
    int AddBox(std::string_view NewBoxUID);
    FLootBoxPtr GetMyBox(int SlotNum) const;
    void SetIdle(int SlotNum);
    void StartOpen(int SlotNum);
    void SpeedUp(int SlotNum, int Amount);
    void OpenSlot(int SlotNum);
    void OpenBox(const FLootBoxPtr& BoxToOpen, int Amount);
    void RemoveBoxFromSlot(int SlotNum);
    int FreeSlotIndex() const;
    int FreeSlotsAmount() const;
    int OpeningBoxAmount(bool bExceptSupply) const;
    bool OpeningLimitReached() const;
    void Save() const;
    FLootBoxStorePtr Load() const;
    // Recomputes the elapsed seconds of a box from the UTC clock.
    void UpdateBoxTimer(const FLootBoxPtr& Box);

  private:
    void UpdateEvent();
    void ReconcileSlot(std::size_t index, const FLootBoxPtr& setting);
    engine::Task<> Tick();
    bool ValidSlot(int slot) const;
    std::optional<engine::Coroutine> TickRoutine;
};

} // namespace Vornkit
