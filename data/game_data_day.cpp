// GameData's daily reset: the day counters of the profile at a new day of
// the game clock.
#include "app/timer_manager.h"
#include "data/game_data.h"
#include "data/user_data.h"

namespace qm {

bool GameData::CheckPassDay() {
  UserData& u = User();
  const int passed = TimerManager::GetPassDay(u.startTime);
  if (u.passDay >= passed) return false;
  if (u.passDay <= 60) SendEvent(RetentionEventKey, passed);
  u.NewDay(passed - u.passDay);
  u.passDay = passed;
  u.clearRewardCount = 0;
  u.adsChanceRewardCount = 0;
  u.adsCardWoodAdsRewardCount = 0;
  u.adsCardBronzeAdsRewardCount = 0;
  u.adsCardSilverAdsRewardCount = 0;
  u.adsFreeRewardCardPackCount = 0;
  u.citizenGoldRewardCount = 0;
  u.personalPromotionCount = 0;
  u.questData.taskCompleteAdsCount = 0;
  u.questData.taskCompleteGemCount = 0;
  u.questData.taskClearRewardCount = 0;
  ++u.retentionDay;
  u.pvpClearRewardCount = 0;
  if (ShopMenuPersonalPackageData().CanPurchase()) u.noticeNewGoodsType = eShopType::PersonalPackage;
  OnNewDayAttendance();
  return true;
}

}  // namespace qm
