// The cost of refreshing every lobby notice place on a late-game profile,
// which the UI does at every refresh of its notice icons (goal: at most
// 0.2 ms for all places). The profile runs on the shipped tables with
// everything collected and claimed, so each rule walks its whole list.
#include <benchmark/benchmark.h>

#include <string>

#include "data/data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/global_data.h"

namespace qm {
namespace {

constexpr eNoticeIconType kPlaces[] = {
    eNoticeIconType::ArenaTab,   eNoticeIconType::CardTab,       eNoticeIconType::RuneTab,
    eNoticeIconType::ShopTab,    eNoticeIconType::TavrendelTab,  eNoticeIconType::ChallangeTab,
    eNoticeIconType::ArenaReward, eNoticeIconType::BattlePass,   eNoticeIconType::LevelQuest,
    eNoticeIconType::Quest,      eNoticeIconType::Attendance,    eNoticeIconType::FreeCardPack,
    eNoticeIconType::GuideQuest, eNoticeIconType::Castle,        eNoticeIconType::Artifact,
    eNoticeIconType::Skin,       eNoticeIconType::GemMain,       eNoticeIconType::TrophyShop,
    eNoticeIconType::PvP,        eNoticeIconType::PvP2,          eNoticeIconType::PvPTierReward,
    eNoticeIconType::PvPBattlePass, eNoticeIconType::NewShopGoods, eNoticeIconType::NewPvPDeck,
};

// Months of play: level 60, every card owned with copies but too little gold
// to level any, every road reward and pass tier claimed, every building
// built, today's attendance, chests and free slot taken.
GameData& LateGame() {
  GameData& game = Data::Game();
  game.Initialize();
  game.OnStart();
  game.OnVersionCheck();
  UserData& user = game.User();
  user.level = 60;
  user.levelQuestRewardedNum = 60;
  user.bestArena = int(user.arenaList.size());
  user.trophy = user.bestTrophy = 4000;
  user.pvpTrophy = 1500;
  user.gold = 0;
  for (auto& card : user.cardDataList) {
    card->isExist = true;
    card->cardCount = 500;
    card->markType = eNoticeMarkType::None;
  }
  for (auto& arena : user.arenaList) arena->rewardNum = 1000;
  for (auto& tier : user.pvpList) tier->rewardNum = 1000;
  for (BaseBattlePassData* pass : {static_cast<BaseBattlePassData*>(&user.battlePassData),
                                   static_cast<BaseBattlePassData*>(&user.pvpBattlePassData)}) {
    pass->SetStar(pass->GetMaxStarCount());
    pass->SetRewardFree(pass->GetBattlePassCount());
    pass->SetRewardPremium(pass->GetBattlePassCount());
  }
  for (RewardData& chest : user.questData.rewardDataList) chest.isRewarded = true;
  if (AttendanceData* today = game.CurrentAttendanceData()) today->isRewarded = true;
  user.freeRewardCardPackTime = UtilTime::Now();
  game.ShopMenuDailyData().ReflashShopDailyDataList();
  for (auto& slot : game.ShopMenuDailyData().shopDataList) slot->rewardData.isRewarded = true;
  for (BuildingData* building : game.BuildingDataList) building->isExist = true;
  if (BuildingMineData* castle = game.BuildingCastleData()) castle->startGoodsMineTime = UtilTime::Now();
  if (BuildingMineData* mine = game.BuildingGemMineData()) mine->startGoodsMineTime = UtilTime::Now();
  return game;
}

void BM_RefreshAllNoticePlaces(benchmark::State& state) {
  Engine engine;
  TableLoadResult loaded = Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
  if (!loaded.ok) {
    state.SkipWithError(loaded.message.c_str());
    return;
  }
  GlobalData::Data().IsShowTutorial = false;  // the guide chain runs
  GameData& game = LateGame();
  int lit = 0;
  for (auto _ : state) {
    for (eNoticeIconType place : kPlaces) {
      lit += game.GetNoticeIconMark(place) != eNoticeMarkType::None;
      lit += game.GetNoticeIconCount(place);
    }
    benchmark::DoNotOptimize(lit);
  }
  state.counters["cards"] = double(game.User().cardDataList.size());
  state.counters["places"] = double(std::size(kPlaces));
}
BENCHMARK(BM_RefreshAllNoticePlaces)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
