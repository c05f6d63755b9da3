/*
 * Moves daily tasks, guide quests and tutorials forward or back by changing the shared state
 * behind Data::Game(). The guide cheats first find the current quest's table row, then either
 * raise what its goal counts or hand out rewards row after row. Many goals are reached through the
 * player and collection cheats, which take typed text, so the row's count is turned into a string
 * for them. The tutorial cheats look up the typed key first and touch the player's records only
 * when a row is found.
 */
#include "devtools/progress_cheats.h"

#include "data/building_skin_data.h"
#include "data/building_trophy_shop_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/guide_data.h"
#include "data/quest_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "devtools/cheat_system.h"
#include "devtools/collection_cheats.h"
#include "devtools/console.h"
#include "devtools/player_cheats.h"
#include "foundation/event_name.h"
#include "ui/ui_state_manager.h"

namespace qm::ProgressCheats {
namespace {

// The tutorial row of the typed key; null, with a red line naming the key, when the table has none.
const TableTutorialData* TutorialRow(const char* cheat, const std::string& key) {
  const TableTutorialData* row = key.empty() ? nullptr : TableData::GetTableTutorialData(key);
  if (!row) Ostrel::Console::LogError(std::string(cheat) + ": no tutorial row for the key '" + key + "'");
  return row;
}

// Completion is kept in two places with different keys: the user's record by Key and
// TutorialCompletes by tutorial type. Both are cleared together so they agree. Only the first
// matching record is changed, and without one the completed set stays as it is.
void RemoveTutorial(const TableTutorialData& row) {
  GameData& game = Data::Game();
  for (TutorialData& record : game.User().tutorialDataList) {
    if (record.Key != row.Key) continue;
    record.isComplete = false;
    game.TutorialCompletes.erase(int(row.tutorial_type));
    return;
  }
}

}  // namespace

void CompleteQuestTaskAll(const std::string&) {
  for (QuestTaskData& task : Data::Game().QuestData().taskDataList) task.Accept(9999, 99999);
}

void CompleteGuideQuest() {
  GameData& game = Data::Game();
  GuideData* guide = game.CurrentGuideData();
  const TableGuideData* row = guide ? guide->TableGuideData() : nullptr;
  // Leaving here also skips the refresh event, so nothing is redrawn when no goal was touched.
  if (!row || game.IsGuideComplete() || game.GetGuideQuestType() == eGuideType::None) return;
  const int c = row->end_count;
  const std::string count = std::to_string(c);
  switch (game.GetGuideQuestType()) {
    case eGuideType::BattleWin: game.AssignGuide(eGuideType::BattleWin, c); break;
    case eGuideType::CardLevelUp: CollectionCheats::OpenCardAll(count); break;
    case eGuideType::UserLevel: PlayerCheats::Level(count); break;
    case eGuideType::Arena: PlayerCheats::Arena(count); break;
    case eGuideType::ArtifactExistence:
    case eGuideType::ArtifactLevelUp: CollectionCheats::OpenArtifactAll(count); break;
    case eGuideType::SkinBuilding:
      if (const BuildingSkinData* workshop = game.BuildingSkinData()) game.User().AddBuidling(workshop->Key);
      break;
    case eGuideType::SkinBuy:
    case eGuideType::SkinLevelUp: CollectionCheats::OpenSkinAll(count); break;
    // The count is added to the trades already made, not set: with 4 trades and an end_count of 10
    // the total becomes 14.
    case eGuideType::TrophyTrade:
      if (BuildingTrophyShopData* shop = game.BuildingTrophyShopData())
        shop->accuTradeCount = SaturateAdd(shop->accuTradeCount, c);
      break;
    case eGuideType::PvPPlay: game.AssignGuide(eGuideType::PvPPlay, c); break;
    case eGuideType::TrophyShopBuilding: game.AssignGuide(eGuideType::TrophyShopBuilding, c); break;
    default: break;
  }
  UIStateManager::Send(EventName::OnGuideQuestReflash);
}

void CompleteGuideQuestAll(const std::string& arg) {
  const int n = CheatSystem::ConvertNumber(arg, 0);
  if (n < 0) {
    Ostrel::Console::LogError("CompleteGuideQuestAll: " + std::to_string(n) + " is refused; give 0 or more");
    return;
  }
  GameData& game = Data::Game();
  const GuideData* guide = game.CurrentGuideData();
  const TableGuideData* current = guide ? guide->TableGuideData() : nullptr;
  if (!current) return;
  // Read once before the loop, so the starting row stays fixed whatever OnRewardGuide does to the
  // current quest.
  const int currentNum = current->num;
  bool passed = false;
  int rewarded = 0;
  // OnRewardGuide takes no row, so the rows after the current one only count its calls. With rows
  // 1 to 6, current row 3 and n = 2, rows 1 to 3 are skipped, 4 and 5 give one call each, and the
  // loop stops at 6; n = 0 would give three calls.
  for (const TableGuideData& row : TableData::GetTableGuideDictionary()) {
    if (!passed) {
      passed = row.num == currentNum;
      continue;
    }
    if (n != 0 && rewarded >= n) break;
    game.OnRewardGuide();
    ++rewarded;
  }
  PlayerCheats::Arena("3");
}

void TutorialRemove(const std::string& arg) {
  if (const TableTutorialData* row = TutorialRow("TutorialRemove", CheatSystem::ConvertText(arg, 0))) RemoveTutorial(*row);
}

void Tutorial(const std::string& arg) {
  const TableTutorialData* row = TutorialRow("Tutorial", CheatSystem::ConvertText(arg, 0));
  if (!row) return;
  // Reset before the event, so whoever receives it finds the tutorial unfinished.
  RemoveTutorial(*row);
  UIStateManager::Send(EventName::OnStartTutorial, row->tutorial_type);
}

}  // namespace qm::ProgressCheats
