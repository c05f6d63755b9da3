// The skin workshop's model: its building, the card filters (all skins, then
// each owned card that has skins), the skins of the chosen filter and the
// rows of three the list shows.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "data/game_data.h"
#include "data/skin_data.h"
#include "popups/progress/ui_base_building_popup.h"

namespace qm {

enum class eCardElemType { All = 0, Card = 1 };

// One entry of the workshop's card filter.
struct CardElemData {
  eCardElemType type = eCardElemType::All;
  std::string key;  // a card key for Card
};

// What orders the "all" filter, read once per skin.
struct SkinSortKeys {
  bool cardOwned = false;  // a limited edition counts as having its card
  bool owned = false;
  bool limited = false;
  bool buildLocked = false;  // limited editions are never locked
  int unlockLevel = 0;

  static SkinSortKeys Of(const SkinData& skin);
};
// Owned card, owned skin, not limited, unlocked by the workshop, then the lower unlock level.
bool SkinSortsBefore(const SkinSortKeys& a, const SkinSortKeys& b);

class UITavrendelSkinPopupModel : public UIBaseBuildingPopupModel {
 public:
  // A row of the list; rows of skins are the only kind.
  struct CellData {
    virtual ~CellData() = default;
  };
  struct CellInvenData : CellData {
    int index = 0;  // the row number
  };

  static constexpr std::string_view kAll = "All";

  std::vector<CardElemData> ElemDataList;
  int cardElemIndex = 0;
  // The skins the list shows; a null entry is a gap the cells hide.
  std::vector<SkinData*> SkinDataList;
  std::vector<CellInvenData> InvenDataList;
  std::vector<const CellData*> CellDataList;  // into InvenDataList

  qm::BuildingSkinData* BuildingData() const { return Data::Game().BuildingSkinData(); }
  qm::BuildingData* BaseBuildingData() const override { return BuildingData(); }
  eContentsInfoType ContentsInfoType() const override { return eContentsInfoType::Skin; }

  void OnEnter(PopupCallback callback) override;
  // The filters are rebuilt at the next opening.
  void OnExit() override;

  // The skins and rows of the chosen filter, again.
  void ReflashCellData();
  // 0 for "All", else the first filter of that card; -1 when none.
  int GetElemIndex(std::string_view key) const;
  // The swipe hint shows until the player has swiped the filters once.
  static bool IsDragFinger();

 private:
  void AddSkinsOf(std::string_view cardKey);
};

}  // namespace qm
