// GuideData's progress and GameData's guide quest chain: one goal at a
// time, each reward moving on to the next row of the guide table.
#include <algorithm>

#include "data/data.h"
#include "data/saturate.h"

namespace qm {

// Tracks a chain of goals in the profile's guideDataList, where the last record is the newest goal
// and CurrentGuideIndex points at the one on show. Progress comes either from live game state,
// read by GetCount for the goal types it lists, or from the stored count that AssignGuide raises.
// OnGuide seeds an empty list and selects the newest goal; OnRewardGuide marks the current one
// paid, appends the next row and calls OnGuide again. Table rows are looked up by key each time,
// so the methods cope with a missing row.
const TableGuideData* GuideData::TableGuideData() const { return TableData::GetTableGuideData(Key); }

int GuideData::GetCount() const {
  const qm::TableGuideData* row = TableGuideData();
  if (!row) return count;
  GameData& game = Data::Game();
  const UserData& user = game.User();
  switch (row->guide_type) {
    case eGuideType::CardLevelUp: return game.GetCardLevelUpCount();
    case eGuideType::UserLevel: return user.level;
    case eGuideType::Arena: return user.bestArena;
    case eGuideType::ArtifactExistence: return game.GetArtifactExistenceCount();
    case eGuideType::ArtifactLevelUp: return game.GetArtifactLevelUpCount();
    case eGuideType::SkinBuilding: {
      const BuildingSkinData* workshop = game.BuildingSkinData();
      return workshop && workshop->isExist ? 1 : 0;
    }
    case eGuideType::SkinBuy: return game.GetSkinExistenceCount();
    case eGuideType::SkinLevelUp: return game.GetSkinLevelUpCount();
    case eGuideType::TrophyTrade: {
      const BuildingTrophyShopData* shop = game.BuildingTrophyShopData();
      return shop ? shop->accuTradeCount : 0;
    }
    case eGuideType::TrophyShopBuilding: {
      const BuildingTrophyShopData* shop = game.BuildingTrophyShopData();
      return shop && shop->isExist ? 1 : 0;
    }
    default: return count;
  }
}

// Shortfall below the row's starting point, never negative: with start_count 10, a count of 3
// gives 7 and a count of 12 gives 0. It keeps GetProgressCount from falling below zero.
int GuideData::GetAddCount() const {
  const qm::TableGuideData* row = TableGuideData();
  return row ? std::max(row->start_count - GetCount(), 0) : 0;
}

int GuideData::GetProgressCount() const {
  const qm::TableGuideData* row = TableGuideData();
  return GetCount() + GetAddCount() - (row ? row->start_count : 0);
}

// With start_count 10 and end_count 15, a count of 12 gives 2 of 5; a count of 3 gives 0 of 12,
// since the shortfall of 7 is added to the goal.
int GuideData::GetAchieveCount() const {
  const qm::TableGuideData* row = TableGuideData();
  return row ? row->end_count + GetAddCount() - row->start_count : 0;
}

float GuideData::GetProgress() const {
  const int achieve = GetAchieveCount();
  // Avoids dividing by zero: a goal whose start equals its end counts as full once reached, and a
  // missing row gives 0.
  if (achieve <= 0) return IsComplete() ? 1.f : 0.f;
  return float(GetProgressCount()) / float(achieve);
}

bool GuideData::IsComplete() const {
  const qm::TableGuideData* row = TableGuideData();
  return row && GetCount() >= row->end_count;
}

void GuideData::AssignGuide(eGuideType type, int n) {
  const qm::TableGuideData* row = TableGuideData();
  // Only a goal of the same type counts the event. For the types GetCount reads live, the stored
  // count has no effect on progress.
  if (row && row->guide_type == type) count = SaturateAdd(count, n);
}

GuideData* GameData::CurrentGuideData() const {
  auto& list = userData->guideDataList;
  if (CurrentGuideIndex < 0 || size_t(CurrentGuideIndex) >= list.size()) return nullptr;
  return &list[size_t(CurrentGuideIndex)];
}

void GameData::AssignGuide(eGuideType type, int n) {
  if (GuideData* current = CurrentGuideData()) current->AssignGuide(type, n);
}

void GameData::Start_Guide() {
  if (IsTutorialComplete(eTutorialType::CardUpgrade)) OnGuide();
}

namespace {

// The row after the one of `guide` in the chain; null at the end or without its row.
const TableGuideData* NextGuideRow(const GuideData& guide) {
  const TableGuideData* row = guide.TableGuideData();
  return row ? TableData::GetNextTableGuideData(row->num) : nullptr;
}

}  // namespace

void GameData::OnGuide() {
  auto& list = userData->guideDataList;
  if (list.empty()) {
    const TableGuideData* first = TableData::GetFirstTableGuideData();
    if (!first) return;
    list.emplace_back(first->Key);
  }
  const GuideData& last = list.back();
  const TableGuideData* next = NextGuideRow(last);
  if (last.isRewarded && next) {
    // The chain grew after its last goal was paid: go on with the new row
    // rather than offer the paid goal again.
    list.emplace_back(next->Key);
    CurrentGuideIndex = int(list.size()) - 1;
    return;
  }
  // A last goal that is paid and has no next row leaves the index as it was, so a finished chain
  // is not reopened.
  if (next || !last.isRewarded) CurrentGuideIndex = int(list.size()) - 1;
}

bool GameData::IsNextGuide() const {
  const auto& list = userData->guideDataList;
  return list.empty() || NextGuideRow(list.back()) != nullptr;
}

void GameData::OnRewardGuide() {
  GuideData* current = CurrentGuideData();
  if (!current) return;
  current->isRewarded = true;
  const TableGuideData* next = NextGuideRow(*current);
  // End of the chain: index -1 makes CurrentGuideData return null, which turns later AssignGuide
  // and IsGuideComplete calls into no-ops or false.
  if (!next) {
    CurrentGuideIndex = -1;
    return;
  }
  userData->guideDataList.emplace_back(next->Key);
  OnGuide();
}

bool GameData::IsGuideComplete() const {
  const GuideData* current = CurrentGuideData();
  return current && current->IsComplete();
}

}  // namespace qm
