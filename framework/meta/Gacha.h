#pragma once
// Weighted reward tables (gacha): configuration, their run-time form and the drawing component.
#include "framework/meta/Item.h"
#include "platform/scene/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vornkit {

struct GachaItem {
    // Range template: the thing, lowest Amount, highest MaxAmount (both drawn inclusive).
    ItemPtr Item;
    int Weight = 0;
};

struct BoxData {
    std::string BoxUID;
    std::vector<GachaItem> RewardsList;
};

struct GachaMultiBox {
    std::string UID;
    // Each entry's UID names a reward table; Amount = lowest draws, MaxAmount = exclusive bound.
    std::vector<ItemPtr> GachaBoxes;
};

class GachaConfigSO {
  public:
    std::vector<GachaMultiBox> MultiBoxes;
    std::vector<BoxData> Boxes;
    // BoxUID → index into Boxes.
    std::map<std::string, std::size_t> Table;

    // Builds Table (first entry wins); logs "GACHA boxes config is empty!" for no boxes.
    void OnLoad();
    const BoxData* Get(std::string_view BoxUID) const;
    const GachaMultiBox* GetMultiBox(std::string_view UID) const;

    static std::shared_ptr<GachaConfigSO> FromJson(std::string_view text, std::string& error);
    static std::shared_ptr<GachaConfigSO> LoadFile(const std::string& path);
};

// Run-time form of one table: entries carry running weight totals.
class GachaBox {
  public:
    std::string UID;
    int TotalWeight = 0;
    std::vector<GachaItem> InnerRewardList;

    void InitBoxWithData(const BoxData& Data);
    // One draw; null (logged) when the table has no entries.
    ItemPtr GenerateReward() const;
    // Amount independent draws, in draw order (empty below 1).
    std::vector<ItemPtr> OpenBox(int Amount) const;
    // One item per distinct thing with the widest range; null for a table without entries.
    std::shared_ptr<std::vector<ItemPtr>> GetPossibleRewards() const;
};

class Gacha : public engine::Component {
  public:
    std::vector<GachaMultiBox> MultiBoxes;
    std::vector<GachaBox> GachaBoxes;

    void Init(const GachaConfigSO* GConfig);
    // Draws from the first table with that UID; null when there is none.
    std::shared_ptr<std::vector<ItemPtr>> OpenBox(std::string_view BoxUID, int Amount) const;
    std::vector<ItemPtr> OpenMultiBox(std::string_view UID) const;
    const GachaMultiBox* GetMultiBox(std::string_view UID) const;
    std::shared_ptr<std::vector<ItemPtr>> GetPossibleReward(std::string_view BoxUID) const;

  private:
    const GachaBox* FindBox(std::string_view uid) const;
};

} // namespace Vornkit
