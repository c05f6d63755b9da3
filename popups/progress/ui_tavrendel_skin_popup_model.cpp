/*
 * Builds the workshop's filter list and turns the chosen filter into rows of three skins. OnEnter
 * makes the filters once per opening, and ReflashCellData then derives the skins, the rows and the
 * row pointers from cardElemIndex. It has to run again whenever the filter or a sort key changes.
 */
#include "popups/progress/ui_tavrendel_skin_popup_model.h"

#include <algorithm>

#include "data/card_data.h"
#include "data/table_card.h"
#include "data/table_collection.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/core/log.h"

namespace qm {

SkinSortKeys SkinSortKeys::Of(const SkinData& skin) {
  // A skin without a table row counts as not limited, with unlock level 0.
  const TableSkinData* row = skin.TableSkinData();
  SkinSortKeys keys;
  keys.cardOwned = skin.IsExistCard();
  keys.owned = skin.IsExist();
  keys.limited = row && row->is_limited_edition;
  keys.buildLocked = skin.IsBuildLock();
  keys.unlockLevel = row ? row->unlock_skin_level : 0;
  return keys;
}

bool SkinSortsBefore(const SkinSortKeys& a, const SkinSortKeys& b) {
  // The first differing key decides. An unowned skin whose card is owned therefore comes before an
  // owned skin whose card is not.
  if (a.cardOwned != b.cardOwned) return a.cardOwned;
  if (a.owned != b.owned) return a.owned;
  if (a.limited != b.limited) return !a.limited;
  if (a.buildLocked != b.buildLocked) return !a.buildLocked;
  return a.unlockLevel < b.unlockLevel;
}

void UITavrendelSkinPopupModel::OnEnter(PopupCallback callback) {
  UIBaseBuildingPopupModel::OnEnter(std::move(callback));
  cardElemIndex = 0;
  if (ElemDataList.empty()) {
    ElemDataList.push_back({eCardElemType::All, ""});
    // Only owned cards that have skins get a filter of their own.
    for (const std::unique_ptr<CardData>& card : Data::User().cardDataList)
      if (card && card->isExist && card->IsSkin()) ElemDataList.push_back({eCardElemType::Card, card->Key});
  }
  ReflashCellData();
}

void UITavrendelSkinPopupModel::OnExit() {
  UIBaseBuildingPopupModel::OnExit();
  ElemDataList.clear();
}

void UITavrendelSkinPopupModel::AddSkinsOf(std::string_view cardKey) {
  const TableCardData* row = TableData::GetTableCardData(cardKey);
  if (!row || !row->skin_key_list) return;
  for (const std::string& key : *row->skin_key_list) {
    if (SkinData* skin = Data::Game().GetSkinData(key)) {
      SkinDataList.push_back(skin);
      continue;
    }
    // A listed skin the profile has no record of would be an empty slot.
    Log::WarnOnce("skin_workshop.record." + key, "Skin workshop: no record of skin \"" + key + "\"; skipped");
  }
}

void UITavrendelSkinPopupModel::ReflashCellData() {
  // The three lists are cleared together because CellDataList points into InvenDataList.
  SkinDataList.clear();
  InvenDataList.clear();
  CellDataList.clear();
  const CardElemData* filter =
      cardElemIndex >= 0 && size_t(cardElemIndex) < ElemDataList.size() ? &ElemDataList[size_t(cardElemIndex)] : nullptr;
  if (filter && filter->type == eCardElemType::Card) {
    AddSkinsOf(filter->key);
  } else {
    // Every card in the table is taken, owned or not, so this filter also shows skins whose card
    // has no filter. An index out of range ends up here too.
    for (const TableCardData& card : TableData::GetTableCardDictionary()) AddSkinsOf(card.Key);
    std::vector<std::pair<SkinSortKeys, SkinData*>> keyed;
    keyed.reserve(SkinDataList.size());
    for (SkinData* skin : SkinDataList) keyed.emplace_back(SkinSortKeys::Of(*skin), skin);
    // The keys are worked out once per skin, not at each comparison, and the stable sort leaves
    // equal skins in table order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return SkinSortsBefore(a.first, b.first); });
    for (size_t i = 0; i < keyed.size(); ++i) SkinDataList[i] = keyed[i].second;
  }
  // Rounds up: 7 skins give 9 / 3 = 3 rows, 3 give one, and none give no row.
  const int rows = int((SkinDataList.size() + 2) / 3);
  InvenDataList.resize(size_t(rows));
  for (int i = 0; i < rows; ++i) InvenDataList[size_t(i)].index = i;
  // Pointers are taken only after the resize; growing InvenDataList later could leave them
  // dangling.
  for (const CellInvenData& row : InvenDataList) CellDataList.push_back(&row);
}

int UITavrendelSkinPopupModel::GetElemIndex(std::string_view key) const {
  // OnEnter puts the All filter first, hence 0.
  if (key == kAll) return 0;
  for (size_t i = 0; i < ElemDataList.size(); ++i)
    if (ElemDataList[i].key == key) return int(i);
  return -1;
}

bool UITavrendelSkinPopupModel::IsDragFinger() {
  return !Data::Game().IsSimpleTutorialComplete(eSimpleTutorialType::SkinDragFinger);
}

}  // namespace qm
