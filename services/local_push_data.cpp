/*
 * Works out from the live user and game data how long it is until each reminder's moment. The base
 * IsPush calls the virtual GetRemainTime, so a kind that overrides only the time still gets the
 * one-hour rule, while two kinds test a condition of their own first.
 */
#include "services/local_push_data.h"

#include <optional>

#include "data/data.h"

namespace qm {
namespace {

const TimeSpan kOneHour = TimeSpan::FromHours(1);

// A missing or not yet existing mine gives an empty time, which the one-hour rule turns down.
TimeSpan MineRemain(const BuildingMineData* mine) {
  return mine && mine->IsExist() ? mine->GetRemainTime() : TimeSpan();
}

}  // namespace

bool LocalPushData::IsPush() const { return GetRemainTime() > kOneHour; }

TimeSpan LocalPushData_QuestDaily::GetRemainTime() const {
  // With 7 hours left in the day this gives 2; with 4 left it is negative and IsPush refuses it.
  return Data::User().GetRemainDayTime() - TimeSpan::FromHours(5);
}
bool LocalPushData_QuestDaily::IsPush() const {
  return Data::User().questData.IsDailyReward() && LocalPushData::IsPush();
}

TimeSpan LocalPushData_FreeCardPack::GetRemainTime() const { return Data::User().GetFreeCardPackRemainTime(); }
bool LocalPushData_FreeCardPack::IsPush() const {
  return !Data::User().GetFreeCardPackGiftKey().empty() && LocalPushData::IsPush();
}

TimeSpan LocalPushData_ArtifactUpgrade::GetRemainTime() const { return Data::User().GetArtifactUpgradeRemainTime(); }

TimeSpan LocalPushData_BuildingUpgrade::GetRemainTime() const {
  std::optional<TimeSpan> soonest;
  for (const BuildingData* building : Data::Game().BuildingDataList) {
    if (!building || !building->IsExist()) continue;
    const TimeSpan remain = building->GetLevelUpRemainTime();
    // Skipped before comparing, or an upgrade ending in 20 minutes would hide one ending in 3
    // hours.
    if (remain < kOneHour) continue;
    if (!soonest || remain < *soonest) soonest = remain;
  }
  return soonest.value_or(TimeSpan());
}

TimeSpan LocalPushData_GoldMine::GetRemainTime() const { return MineRemain(Data::Game().BuildingCastleData()); }
TimeSpan LocalPushData_GemMine::GetRemainTime() const { return MineRemain(Data::Game().BuildingGemMineData()); }

}  // namespace qm
