/*
 * Fills the popups that set a building's current level beside its next one. Each view registers
 * its label names with a binder in its constructor; the binder later reads a path for each name
 * and turns it into a label, and views with cards or condition rows bind those in BindLists. A
 * refresh runs the shared base part first, then takes the building from the model and writes both
 * columns. Without a building, a refresh ends after the base part.
 */
#include "popups/progress/ui_tavrendel_upgrade_info_popups.h"

#include <cstddef>

#include "app/localize_manager.h"
#include "data/artifact_data.h"
#include "data/skin_data.h"
#include "data/table_town.h"
#include "engine/assets/fields.h"
#include "foundation/number_format.h"

namespace qm {

namespace upgrade_info {

void FieldBinder::Read(const Fields& fields) {
  // Only the path is stored here; the label is looked up later in Bind. A name has to be
  // registered before this runs, or it gets no path.
  for (Entry& e : labels_) e.path = fields.String(e.name);
}

void FieldBinder::Bind(const Component& owner) {
  // The result is written through the entry's pointer into a member of the view that registered
  // it, so that view must not be moved or copied away after its constructor ran.
  for (Entry& e : labels_) *e.label = BindPath<qm::Label>(owner, e.path, e.name);
}

std::string FloatText(float value) { return FormatValue(value, ""); }
std::string CapText(int level) { return "Lv." + std::to_string(level); }

void WriteCastleNeed(const BuildingData& building, const Ref<qm::Label>& text) {
  // While an upgrade is possible the label keeps its text. The castle's own popup does not use
  // this, as it lists its conditions in rows instead.
  if (building.IsUpgrade()) return;
  if (qm::Label* label = text.Get())
    label->SetText(Format(LocalizeManager::Localize("Localize_Common_197"), building.GetNextUpgradeCastleLevel()));
}

}  // namespace upgrade_info

namespace {

using upgrade_info::CapText;
using upgrade_info::FloatText;

void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

// A level row's value; 0 without the row.
float ValueOf(const TableTavrendelLevelData* row, eTavrendelValueType type) {
  // A missing row counts as 0, so the callers can treat the lack of a next level like any other
  // row, and products built on it are 0 too.
  return row ? BuildingData::GetValue(*row, type) : 0.f;
}

// Fills `cards` with `items` in order; the cards beyond them hide.
template <class Card, class Item, class Setup>
void FillCards(const std::vector<Ref<Card>>& cards, const std::vector<Item*>& items, Setup setup) {
  for (size_t i = 0; i < cards.size(); ++i) {
    Card* card = cards[i].Get();
    if (!card) continue;
    // With 5 cards and 3 items, cards 0 to 2 are shown and filled while 3 and 4 are hidden. Items
    // beyond the last card are left out. Cards are reused between refreshes, so visibility is set
    // both ways each time.
    card->gameObject().SetActive(i < items.size());
    // The item is dereferenced here, so the list must not hold null entries.
    if (i < items.size()) setup(*card, *items[i]);
  }
}

// Unlock cards are shown as they will be: in colour, not pressable, unlocked.
void ShowAsUnlock(IUICard& card) {
  card.SetGrayScaleEnable(false);
  card.SetClickEnable(false);
  card.SetLockActive(false);
}

}  // namespace

// ---------------------------------------------------------------- castle

UITavrendelCastleUpgradeInfoPopupView::UITavrendelCastleUpgradeInfoPopupView() {
  // Registered in the constructor, so the names are known before the binder reads any fields.
  binder_.Label("TextCurrentTimePerGold", TextCurrentTimePerGold);
  binder_.Label("TextNextTimePerGold", TextNextTimePerGold);
  binder_.Label("TextCurrentMaxGold", TextCurrentMaxGold);
  binder_.Label("TextNextTimeMaxGold", TextNextTimeMaxGold);
  binder_.Label("TextCurrentBuildingLevel", TextCurrentBuildingLevel);
  binder_.Label("TextNextBuildingLevel", TextNextBuildingLevel);
}

void UITavrendelCastleUpgradeInfoPopupView::BindLists() {
  UIConditions = upgrade_info::FieldBinder::BindList<UITavrendelCastleCondition>(*this, conditionPaths_, "UIConditions");
}

void UITavrendelCastleUpgradeInfoPopupView::OnRefresh() {
  RefreshBase();
  const BuildingCastleData* b = Model ? Model->BuildingData() : nullptr;
  if (!b) return;
  const TableTavrendelLevelData* cur = b->TableLevelData();
  const TableTavrendelLevelData* next = b->TableNextLevelData();
  // No next level means no conditions, which hides every row in the loop below.
  const size_t count = next ? next->conditionList.size() : 0;
  for (size_t i = 0; i < UIConditions.size(); ++i) {
    UITavrendelCastleCondition* row = UIConditions[i].Get();
    if (!row) continue;
    row->gameObject().SetActive(i < count);
    if (i >= count) continue;
    // An index below count is possible only with a next row, so next is not null here. The goal
    // comes from that row and the progress from the building.
    const auto& [type, goal] = next->conditionList[i];
    row->OnEnter(type, b->GetCurrentConditionValue(type), goal);
  }
  auto perMinute = [](const TableTavrendelLevelData* row) { return ValueOf(row, eTavrendelValueType::GoldMinutePerAmount); };
  auto storage = [&](const TableTavrendelLevelData* row) {
    // Storage is the rate times the longest time it gathers: 10 gold a minute for up to 120
    // minutes gives 1200. Both factors come from the same row, so each column is consistent in
    // itself.
    return perMinute(row) * ValueOf(row, eTavrendelValueType::GoldMaxMinute);
  };
  SetText(TextCurrentTimePerGold, FloatText(perMinute(cur)));
  SetText(TextNextTimePerGold, FloatText(perMinute(next)));
  SetText(TextCurrentMaxGold, FloatText(storage(cur)));
  SetText(TextNextTimeMaxGold, FloatText(storage(next)));
  // A missing level is left blank, while the amounts above fall back to 0.
  SetText(TextCurrentBuildingLevel, cur ? CapText(cur->level) : "");
  SetText(TextNextBuildingLevel, next ? CapText(next->level) : "");
}

// ---------------------------------------------------------------- gem mine

UITavrendelGemMineUpgradeInfoPopupView::UITavrendelGemMineUpgradeInfoPopupView() {
  binder_.Label("TextCurrentTimePerGem", TextCurrentTimePerGem);
  binder_.Label("TextNextTimePerGem", TextNextTimePerGem);
  binder_.Label("TextCurrentMaxGem", TextCurrentMaxGem);
  binder_.Label("TextNextTimeMaxGem", TextNextTimeMaxGem);
}

void UITavrendelGemMineUpgradeInfoPopupView::OnRefresh() {
  RefreshBase();
  const BuildingGemMineData* b = Model ? Model->BuildingData() : nullptr;
  if (!b) return;
  upgrade_info::WriteCastleNeed(*b, TextNotUpgrade);
  const TableTavrendelLevelData* cur = b->TableLevelData();
  const TableTavrendelLevelData* next = b->TableNextLevelData();
  auto perHour = [](const TableTavrendelLevelData* row) { return ValueOf(row, eTavrendelValueType::GemHourPerAmount); };
  auto storage = [&](const TableTavrendelLevelData* row) {
    // The same sum as the castle's storage, but by the hour: 2 gems an hour for up to 12 hours
    // gives 24.
    return perHour(row) * ValueOf(row, eTavrendelValueType::GemMaxHour);
  };
  SetText(TextCurrentTimePerGem, FloatText(perHour(cur)));
  SetText(TextNextTimePerGem, FloatText(perHour(next)));
  SetText(TextCurrentMaxGem, FloatText(storage(cur)));
  SetText(TextNextTimeMaxGem, FloatText(storage(next)));
}

// ---------------------------------------------------------------- skin workshop

UITavrendelSkinUpgradeInfoPopupView::UITavrendelSkinUpgradeInfoPopupView() {
  binder_.Label("TextCurrentSkinMaxLevel", TextCurrentSkinMaxLevel);
  binder_.Label("TextNextSkinMaxLevel", TextNextSkinMaxLevel);
  binder_.Label("TextNone", TextNone);
}

void UITavrendelSkinUpgradeInfoPopupView::BindLists() {
  UISkinSmalls = upgrade_info::FieldBinder::BindList<UISkinSmall>(*this, skinPaths_, "UISkinSmalls");
}

void UITavrendelSkinUpgradeInfoPopupView::OnRefresh() {
  RefreshBase();
  BuildingSkinData* b = Model ? Model->BuildingData() : nullptr;
  if (!b) return;
  SetText(TextCurrentSkinMaxLevel, CapText(b->GetSkinUpgradeMaxLevel()));
  // Both caps come ready from the building, so this view reads no level rows and needs no case for
  // a missing one.
  SetText(TextNextSkinMaxLevel, CapText(b->GetNextSkinUpgradeMaxLevel()));
  const std::vector<SkinData*>& unlocks = b->GetUnlockSkinDataList();
  FillCards(UISkinSmalls, unlocks, [](UISkinSmall& card, SkinData& skin) {
    ShowAsUnlock(card);
    card.OnEnter(&skin);
  });
  // Shown exactly when the list is empty, so the note and a filled card never appear together.
  if (Label* none = TextNone.Get()) none->gameObject().SetActive(unlocks.empty());
  upgrade_info::WriteCastleNeed(*b, TextNotUpgrade);
}

// ---------------------------------------------------------------- trophy shop

UITavrendelTrophyShopUpgradeInfoPopupView::UITavrendelTrophyShopUpgradeInfoPopupView() {
  binder_.Label("TextCurrentBuffMaxLevel", TextCurrentBuffMaxLevel);
  binder_.Label("TextNextBuffMaxLevel", TextNextBuffMaxLevel);
}

void UITavrendelTrophyShopUpgradeInfoPopupView::OnRefresh() {
  RefreshBase();
  const BuildingTrophyShopData* b = Model ? Model->BuildingData() : nullptr;
  if (!b) return;
  // These are the caps on buff levels, not the level of the shop itself.
  SetText(TextCurrentBuffMaxLevel, CapText(b->GetBuffUpgradeMaxLevel()));
  SetText(TextNextBuffMaxLevel, CapText(b->GetNextBuffUpgradeMaxLevel()));
  upgrade_info::WriteCastleNeed(*b, TextNotUpgrade);
}

// ---------------------------------------------------------------- artifact workshop

UITavrendelArtifactUpgradeInfoPopupView::UITavrendelArtifactUpgradeInfoPopupView() {
  binder_.Label("TextCurrentArtifactMaxLevel", TextCurrentArtifactMaxLevel);
  binder_.Label("TextNextArtifactMaxLevel", TextNextArtifactMaxLevel);
}

void UITavrendelArtifactUpgradeInfoPopupView::BindLists() {
  UnlockArtifaces = upgrade_info::FieldBinder::BindList<UIArtifact>(*this, artifactPaths_, "UnlockArtifaces");
}

void UITavrendelArtifactUpgradeInfoPopupView::OnRefresh() {
  RefreshBase();
  BuildingArtifactData* b = Model ? Model->BuildingData() : nullptr;
  if (!b) return;
  SetText(TextCurrentArtifactMaxLevel, CapText(b->GetArtifactUpgradeMaxLevel()));
  SetText(TextNextArtifactMaxLevel, CapText(b->GetNextArtifactUpgradeMaxLevel()));
  FillCards(UnlockArtifaces, b->GetUnlockArtifactDataList(), [](UIArtifact& card, ArtifactData& artifact) {
    ShowAsUnlock(card);
    card.SetTimerActive(false);
    card.OnEnter(&artifact);
    // Called after OnEnter so that it has the last word on whether the level is shown, whatever
    // entering the card sets.
    card.SetLevelActive(false);
  });
  upgrade_info::WriteCastleNeed(*b, TextNotUpgrade);
}

}  // namespace qm
