/*
 * Changes the player's saved progress: experience, currencies, trophies, seasons and owned items.
 * Amounts are added with saturation, so a balance stops at the limit of its type instead of
 * wrapping. Time limits are not counted down but worked out on each call from the clock, a stored
 * start and tuning values, and they turn negative once passed. Bind must run before skins, buffs
 * or buildings are granted, because those are reached through the bound game data.
 */
#include "data/user_data.h"

#include <algorithm>
#include <cmath>

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "foundation/game_clock.h"
#include "foundation/util_level.h"

namespace qm {

namespace {

// balance += n held inside int; total += n held inside its type.
template <class Total>
void Gain(int& balance, Total& total, int n) {
  balance = SaturateAdd(balance, n);
  total = SaturateAdd(total, Total(n));
}

template <class Total>
void Spend(int& balance, Total& total, int n) {
  // Spending more than is held is not refused: 30 less 50 leaves 0, while the total still rises by
  // 50. Callers must check the balance first.
  balance = std::max(SaturateSub(balance, n), 0);
  total = SaturateAdd(total, Total(n));
}

DateTime Now() { return UtilTime::Now(); }

// Counts whole calendar days, so 23:59 and 00:01 the next morning are one day apart.
int64_t DayNumber(DateTime moment) { return moment.Ticks / kTicksPerDay; }

}  // namespace

// Keeps a plain pointer without owning it, so the game data must outlive this object.
void UserData::Bind(GameData& game) {
  game_ = &game;
  battlePassData.Bind(game);
  pvpBattlePassData.Bind(game);
}

// Level and experience.

float UserData::GetLevelUserExp(int toLevel) const {
  // Passes the number of steps above level 1: reaching level 2 asks for step 1.
  return Util::CalcValueToIncreaseToRate(toLevel - 1, TableData::GetDefineValue("DefineValue_USER_NEED_EXP"),
                                         TableData::GetDefineValue("DefineValue_USER_NEED_EXP_INCREACE"),
                                         TableData::GetDefineValue("DefineValue_USER_NEED_EXP_INCRACE_RATE"));
}

void UserData::AddExp(int gained) {
  // A loop, so a huge gain cannot recurse a hundred levels deep; the level
  // cap ends it even when a level costs nothing.
  int64_t total = int64_t(exp) + gained;
  // With exp 50, a gain of 300 and level costs of 100 and then 200, the total goes 350, 250, 50:
  // two levels are gained and 50 is left over.
  while (level < kMaxLevel) {
    const float next = GetNextLevelUserExp();
    // Written as a negation so that a cost that is not a number also ends the loop.
    if (!(next <= float(total))) break;
    total -= TruncToInt(next);
    // The remainder is stored only after the loop, so exp is 0 whenever the level event is sent.
    exp = 0;
    level += 1;
    GameData::SendEvent("LogEvent_Achieve_UserLv", level);
  }
  // At the level cap the whole surplus stays in exp, held inside int.
  exp = ClampToInt(total);
}

// Currencies.

void UserData::AddGold(int n) { Gain(gold, gainGold, n); }
void UserData::SubGold(int n) { Spend(gold, consumeGold, n); }
void UserData::AddGem(int n) { Gain(gem, gainGem, n); }
void UserData::SubGem(int n) { Spend(gem, consumeGem, n); }
void UserData::AddSkinScroll(int n) { Gain(skinScroll, gainSkinScroll, n); }
void UserData::SubSkinScroll(int n) { Spend(skinScroll, consumeSkinScroll, n); }
void UserData::AddBuffCoin(int n) { Gain(buffCoin, gainBuffCoin, n); }
void UserData::SubBuffCoin(int n) { Spend(buffCoin, consumeBuffCoin, n); }

// Trophies.

void UserData::AddTrophy(int n) {
  trophy = SaturateAdd(trophy, n);
  if (trophy > bestTrophy) bestTrophy = trophy;
}

// Leaves bestTrophy alone, so the record survives losses.
void UserData::SubTrophy(int n) { trophy = std::max(SaturateSub(trophy, n), 0); }

void UserData::AddPvPTrophy(int n) {
  pvpTrophy = SaturateAdd(pvpTrophy, n);
  // The season's best and the all-time best are tracked separately, and losses lower neither.
  bestPvPSeasonTrophy = std::max(bestPvPSeasonTrophy, pvpTrophy);
  bestPvPTrophy = std::max(bestPvPTrophy, pvpTrophy);
}

void UserData::SubPvPTrophy(int n) { pvpTrophy = std::max(SaturateSub(pvpTrophy, n), 0); }

// Free card pack.

TimeSpan UserData::GetFreeCardPackRemainTime() const {
  const float hours = TableData::GetDefineValue("DefineValue_FREE_CARDPACK_REWARD_COOL_HOUR");
  // Zero or less means the pack is ready: a 4 hour wait with 5 hours gone gives minus 1 hour.
  return TimeSpan::FromHours(hours) - (Now() - freeRewardCardPackTime);
}

std::string UserData::GetFreeCardPackGiftKey() const {
  return TableData::GetDefineNameList("DefineNameList_FREE_CARDPACK_GIFT_KEYS", freeRewardCardPackIndex);
}

RewardData UserData::GetFreeCardPackRewardData() const {
  const std::string giftKey = GetFreeCardPackGiftKey();
  // An empty key or a key without a gift row gives a default reward, which callers must expect.
  if (giftKey.empty() || !TableData::GetTableGiftData(giftKey)) return RewardData();
  RewardData reward(giftKey, 1, eRewardCondition::Arena);
  reward.SetRewardTiming(eRewardTiming::FreeCardPack);
  return reward;
}

// Calendar days.

int UserData::GetPassDay(DateTime since) const { return int(DayNumber(Now()) - DayNumber(since)); }

TimeSpan UserData::GetRemainDayTime() const {
  // The clock is read once, so the date and the time of day cannot fall on different sides of
  // midnight. At exactly midnight the result is a full day.
  const DateTime now = Now();
  return (now.Date() + TimeSpan(kTicksPerDay)) - now;
}

TimeSpan UserData::GetRemainDayTime(DateTime since, int day) const {
  // Counts from the midnight that began the starting day: with day 1, a start at 15:00 runs out at
  // the next midnight, after 9 hours.
  return (since.Date() + TimeSpan(int64_t(day) * kTicksPerDay)) - Now();
}

TimeSpan UserData::GetRemainDayTime(TimeSpan subTime) const {
  const DateTime now = Now();
  // Moves the deadline before midnight and does not roll over to the next day: with 2 hours taken
  // off, 23:00 gives minus 1 hour.
  return ((now.Date() + TimeSpan(kTicksPerDay)) - subTime) - now;
}

// Seasons.

DateTime UserData::GetStartSeasonTime() const {
  const std::vector<float>* start = TableData::GetDefineValueList("DefineValueList_SEASON_START_TIME");
  // Each part falls back to 1 on its own, so a list holding only a year means 1 January of that
  // year.
  auto part = [&](size_t i, int fallback) { return start && start->size() > i ? TruncToInt((*start)[i]) : fallback; };
  return DateTime::FromCivil(part(0, 1), part(1, 1), part(2, 1));
}

TimeSpan UserData::GetSeasonRemainTime() const {
  const float days = TableData::GetDefineValue("DefineValue_SEASON_TOTAL_DAY");
  // All seasons count from one common start: with 30 day seasons, season 3 ends 90 days after it.
  return TimeSpan::FromDays(days * float(season)) - (Now() - GetStartSeasonTime());
}

TimeSpan UserData::GetPvPSeasonRemainTime() const {
  const float days = TableData::GetDefineValue("DefineValue_SEASON_TOTAL_DAY");
  return TimeSpan::FromDays(days * float(pvpSeason)) - (Now() - GetStartSeasonTime());
}

void UserData::AddSeason(int n) { season = SaturateAdd(season, n); }

void UserData::StartSeason() {
  const TimeSpan remain = GetSeasonRemainTime();
  const int length = TableData::GetDefineInt("DefineValue_SEASON_TOTAL_DAY");
  // A season length of 0 or less leaves the number alone rather than dividing by it.
  if (remain.Ticks <= 0 && length > 0) season = SaturateAdd(season, std::abs(remain.Days()) / length + 1);
  // The season card and both passes restart even when the season number did not change.
  if (game_) game_->StartSeasonCard();
  battlePassData.StartSeason();
  shopMenuBattlePassData.StartSeason();
}

// Granting.

void UserData::AddCard(std::string_view itemKey, int count) {
  auto it = std::find_if(cardDataList.begin(), cardDataList.end(),
                         [&](const auto& card) { return card->Key == itemKey; });
  if (it == cardDataList.end()) {
    // A key without a row would save a record nothing can show or use.
    if (!TableData::GetTableCardData(itemKey)) return;
    // The constructor receives the count, hence the return below: falling through would add it
    // twice.
    auto card = std::make_unique<CardData>(std::string(itemKey), count);
    if (game_) card->Bind(*game_);
    cardDataList.push_back(std::move(card));
    return;
  }
  CardData& card = **it;
  // A listed card may not be owned yet. Its first grant marks it as new, and the count is added in
  // either case.
  if (!card.isExist) {
    card.markType = eNoticeMarkType::New;
    card.isNew = true;
    card.SetExist();
  }
  card.cardCount = SaturateAdd(card.cardCount, count);
  card.accuCardCount = SaturateAdd(card.accuCardCount, count);
}

void UserData::AddArtifact(std::string_view itemKey) {
  auto it = std::find_if(artifactDataList.begin(), artifactDataList.end(),
                         [&](const auto& artifact) { return artifact->Key == itemKey; });
  if (it == artifactDataList.end()) {
    if (!TableData::GetTableRuneData(itemKey)) return;
    auto artifact = std::make_unique<ArtifactData>(std::string(itemKey));
    if (game_) artifact->Bind(*game_);
    artifactDataList.push_back(std::move(artifact));
    return;
  }
  ArtifactData& artifact = **it;
  if (!artifact.isExist) {
    artifact.SetExist();
    artifact.markType = eNoticeMarkType::New;
  } else {
    // Artifacts have no count here, so a repeated grant raises the level by one.
    artifact.AddLevel(1);
  }
}

namespace {
template <class T>
void GrantObserved(T* item) {
  // Covers a lookup that finds no record for the key; the grant is then dropped.
  if (!item) return;
  if (!item->isExist) {
    item->SetExist();
    item->markType = eNoticeMarkType::New;
  } else {
    item->AddLevel(1);
  }
}
}  // namespace

void UserData::AddSkin(std::string_view itemKey) {
  if (game_) GrantObserved(game_->GetSkinData(itemKey));
}

void UserData::AddBuff(std::string_view itemKey) {
  if (game_) GrantObserved(game_->GetBuffData(itemKey));
}

void UserData::AddBuidling(std::string_view itemKey) {
  BuildingData* building = game_ ? game_->GetBuildingData(itemKey) : nullptr;
  if (!building) return;
  // Reset on a first grant and on a level gain alike, so no earlier start time carries over.
  building->startLevelUpTime = SerializeDateTime();
  if (!building->isExist) {
    building->SetExist();
  } else {
    building->AddLevel(1);
  }
}

namespace {
template <class List>
int CountOwned(const List& list) {
  // The lists also hold records that are not owned, so their size would count too many.
  return int(std::count_if(list.begin(), list.end(), [](const auto& item) { return item->isExist; }));
}
}  // namespace

int UserData::GetOpenCardCount() const { return CountOwned(cardDataList); }
int UserData::GetOpenArtifactCount() const { return CountOwned(artifactDataList); }
int UserData::GetOpenSkinCount() const { return CountOwned(skinDataList); }

// Cycles through 0, 1, 2 and back to 0; a new sort type needs a larger modulus.
void UserData::ToggleCardSort() { cardSortType = eCardSortType((int(cardSortType) + 1) % 3); }

void UserData::ToggleArtifactSort() { artifactSortType = eArtifactSortType((int(artifactSortType) + 1) % 2); }

// Artifact upgrade.

ArtifactData* UserData::GetArtifactUpgradeData() const {
  if (artifactUpgradeKey.empty() || !game_) return nullptr;
  return game_->GetArtifactData(artifactUpgradeKey);
}

TimeSpan UserData::GetArtifactUpgradeRemainTime(const ArtifactData* data) const {
  // Nothing left to wait for gives zero, before the next level is looked up.
  if (!data || data->IsMaxLevel()) return TimeSpan();
  std::unique_ptr<IBaseCardLevelData> next = data->GetNextLevelData();
  const float seconds = next ? next->CostUpgradeTime() : 0.f;
  // The start time belongs to the single running upgrade, not to the artifact passed in. Without
  // next level data the duration is 0.
  return TimeSpan::FromSeconds(seconds) - (Now() - artifactUpgradeTime);
}

eNoticeMarkType UserData::GetArtifactUpgradeNoticeMarkType() const {
  if (!IsArtifactUpgrade()) return eNoticeMarkType::None;
  return GetArtifactUpgradeRemainTime().TotalSeconds() <= 0 ? eNoticeMarkType::Notice : eNoticeMarkType::None;
}

int UserData::GetArtifactRemainTimeCost(const ArtifactData* data) const {
  const double seconds = GetArtifactUpgradeRemainTime(data).TotalSeconds();
  const float rate = TableData::GetDefineValue("DefineValue_ARTIFACT_GEM_COST_RATE");
  // Rounds a started gem up: 90 seconds at a rate of 0.01 is 0.9 and costs 1.
  return TruncToInt(std::ceil(seconds * double(rate)));
}

// Content information.

bool UserData::IsContenstsFirstOpen(eContentsInfoType type) const {
  // The list holds the types already opened, so absence from it means a first open.
  return std::find(contentsFirstOpenList.begin(), contentsFirstOpenList.end(), int(type)) ==
         contentsFirstOpenList.end();
}

void UserData::SetContenstsFirstOpen(eContentsInfoType type) {
  // The check keeps each type in the list once, however often it is opened.
  if (IsContenstsFirstOpen(type)) contentsFirstOpenList.push_back(int(type));
}

}  // namespace qm
