/*
 * Works out each notice mark from the live state whenever it is asked. A record usually tests its
 * content's lock first, then looks for something to claim, finish or level up. Tab records ask
 * GameData for the marks of the places beneath them, so one question can run down several records,
 * as from the arena tab through PvP to its pass and tier rewards. No record may ask for a place
 * that leads back to itself, or the calls would not end.
 */
#include "data/notice_icon_data.h"

#include "data/data.h"

namespace qm {

namespace {

constexpr eNoticeMarkType kNone = eNoticeMarkType::None;
constexpr eNoticeMarkType kNotice = eNoticeMarkType::Notice;

eNoticeMarkType NoticeIf(bool condition) { return condition ? kNotice : kNone; }

// Any mark but None counts, so a Count mark below also lights the place that asks.
bool HasMark(const GameData& game, eNoticeIconType place) { return game.GetNoticeIconMark(place) != kNone; }

bool UpgradeComplete(const BuildingData* building) { return building && building->IsUpgradeComplete(); }

// Some milestone of some rung of a ladder can be claimed now.
template <class Records>
bool IsRoadReward(const Records& records) {
  // Stops at the first claimable milestone; null records are passed over, and an empty list gives
  // false.
  for (const auto& record : records) {
    if (!record) continue;
    for (const BaseBattleRewardData* milestone : record->GetRewardDataList())
      if (milestone->IsReward()) return true;
  }
  return false;
}

bool IsArenaRoadReward(const UserData& user) { return IsRoadReward(user.arenaList); }

bool IsPvPRoadReward(const UserData& user) { return IsRoadReward(user.pvpList); }

// Free rewards unclaimed up to the current tier, or premium ones once bought.
bool IsPassReward(const BaseBattlePassData& pass, bool premium) {
  // The same tier is used for both tracks; the premium track is asked only when it was bought and
  // the free track has nothing to claim.
  const int tier = pass.Tier();
  return pass.IsRewardFree(tier) || (premium && pass.IsRewardPremium(tier));
}

// Needs both the copies and the gold of the next level. With a cost of 10 copies and 500 gold, 10
// copies and 499 gold is not enough. A card at its top level, or one without next level data,
// cannot be levelled.
bool CanLevelUp(const CardData& card, int gold) {
  if (card.IsMaxLevel()) return false;
  const std::unique_ptr<IBaseCardLevelData> next = card.GetNextLevelData();
  return next && card.cardCount >= next->CostCard() && gold >= next->CostGoods();
}

}  // namespace

eNoticeMarkType NoticeIconData_ArenaTab::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::ArenaTab)) return kNone;
  // The place's mark and its content's lock are both tested. The level quest record tests no lock
  // itself, so without this its mark would light the tab before the quest is open.
  auto open = [&](eNoticeIconType place, eLockContentsType content) {
    return HasMark(game_, place) && !game_.IsLockContents(content);
  };
  return NoticeIf(open(eNoticeIconType::LevelQuest, eLockContentsType::LevelQuest) ||
                  open(eNoticeIconType::BattlePass, eLockContentsType::BattlePass) ||
                  open(eNoticeIconType::Quest, eLockContentsType::Quest) ||
                  HasMark(game_, eNoticeIconType::ArenaReward) || HasMark(game_, eNoticeIconType::Attendance) ||
                  HasMark(game_, eNoticeIconType::PvP));
}

eNoticeMarkType NoticeIconData_CardTab::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::CardTab)) return kNone;
  const UserData& user = game_.User();
  // This pass must come first: one card's own mark outranks any number of cards ready to level, so
  // Notice wins over Count.
  for (const auto& card : user.cardDataList) {
    if (card && card->markType != kNone) return kNotice;
  }
  for (const auto& card : user.cardDataList) {
    if (card && CanLevelUp(*card, user.gold)) return eNoticeMarkType::Count;
  }
  return kNone;
}

// Each card is measured against the full gold held, not what earlier cards would leave: with 1000
// gold, two cards costing 600 each both count, given enough copies. The tab's lock and the cards'
// own marks play no part here, so a number above 0 does not by itself mean a Count mark.
int NoticeIconData_CardTab::GetNoticeCount() const {
  const UserData& user = game_.User();
  int count = 0;
  for (const auto& card : user.cardDataList) {
    if (card && CanLevelUp(*card, user.gold)) ++count;
  }
  return count;
}

eNoticeMarkType NoticeIconData_Artifact::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::TavredelTab)) return kNone;
  // Either a finished workshop upgrade or the user's artifact notice is enough; the latter must be
  // exactly Notice, other marks do not count.
  return NoticeIf(UpgradeComplete(game_.BuildingArtifactData()) ||
                  game_.User().GetArtifactUpgradeNoticeMarkType() == kNotice);
}

eNoticeMarkType NoticeIconData_ShopTab::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::ShopTab)) return kNone;
  // The daily shop's mark is passed on as it is, not reduced to Notice or None.
  return game_.ShopMenuDailyData().GetNoticeMarkType();
}

// The tab's own lock is tested before any building is asked, so a locked town stays unmarked
// whatever its buildings report.
eNoticeMarkType NoticeIconData_TavrendelTab::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::TavredelTab)) return kNone;
  return NoticeIf(HasMark(game_, eNoticeIconType::Castle) || HasMark(game_, eNoticeIconType::Artifact) ||
                  HasMark(game_, eNoticeIconType::Skin) || HasMark(game_, eNoticeIconType::GemMain) ||
                  HasMark(game_, eNoticeIconType::TrophyShop));
}

eNoticeMarkType NoticeIconData_ChallengeTab::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::ChallangeTab)) return kNone;
  return NoticeIf(HasMark(game_, eNoticeIconType::PvP));
}

// Has no lock test of its own; on the arena tab the tab's lock comes before it.
eNoticeMarkType NoticeIconData_ArenaReward::GetNoticeIconMark() const {
  return NoticeIf(IsArenaRoadReward(game_.User()));
}

eNoticeMarkType NoticeIconData_BattlePass::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::BattlePass)) return kNone;
  return NoticeIf(IsPassReward(game_.User().battlePassData, game_.IsBattlePassPurchased()));
}

// Asks about the user's current level only, and leaves the lock to the arena tab.
eNoticeMarkType NoticeIconData_LevelQuest::GetNoticeIconMark() const {
  const UserData& user = game_.User();
  return NoticeIf(!user.IsUserLevelQuestRewarded(user.level));
}

eNoticeMarkType NoticeIconData_Quest::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::Quest)) return kNone;
  const QuestData& quests = game_.User().questData;
  for (size_t i = 0; i < quests.rewardDataList.size(); ++i) {
    // The reward's position in the list is what the time test receives, so the order of
    // rewardDataList matters. A marked reward whose time test fails is skipped and the search goes
    // on.
    if (quests.rewardDataList[i].GetNoticeIconMark() != kNone && QuestData::IsDailyRewardPassTime(int(i))) {
      return kNotice;
    }
  }
  for (const QuestTaskData& task : quests.taskDataList) {
    // Tasks must carry exactly Notice, while for the rewards above any mark but None will do.
    if (task.GetNoticeIconMark() == kNotice) return kNotice;
  }
  return kNone;
}

eNoticeMarkType NoticeIconData_Attendance::GetNoticeIconMark() const {
  if (!game_.IsLockContentsActive(eLockContentsType::Attendance)) return kNone;
  return NoticeIf(game_.IsAttendanceReward());
}

eNoticeMarkType NoticeIconData_FreeCardPack::GetNoticeIconMark() const {
  if (!game_.IsLockContentsActive(eLockContentsType::FreeCardPack)) return kNone;
  // The pack is ready at exactly zero remaining time as well as after it.
  return NoticeIf(game_.User().GetFreeCardPackRemainTime().Ticks <= 0);
}

eNoticeMarkType NoticeIconData_Guide::GetNoticeIconMark() const { return NoticeIf(game_.IsGuideComplete()); }

eNoticeMarkType NoticeIconData_Castle::GetNoticeIconMark() const {
  if (!game_.IsLockContentsActive(eLockContentsType::TavredelTab)) return kNone;
  const BuildingCastleData* castle = game_.BuildingCastleData();
  // A full mine marks the castle just as a finished upgrade does; a town without a castle gives no
  // mark.
  return NoticeIf(castle && (castle->IsUpgradeComplete() || castle->IsMaxMine()));
}

eNoticeMarkType NoticeIconData_Skin::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::TavredelTab)) return kNone;
  return NoticeIf(UpgradeComplete(game_.BuildingSkinData()));
}

eNoticeMarkType NoticeIconData_GemMine::GetNoticeIconMark() const {
  if (!game_.IsLockContentsActive(eLockContentsType::TavredelTab)) return kNone;
  const BuildingGemMineData* mine = game_.BuildingGemMineData();
  // A full mine counts only once isExist is set, but a finished upgrade marks the place even
  // before that.
  return NoticeIf(mine && (mine->IsUpgradeComplete() || (mine->isExist && mine->IsMaxMine())));
}

eNoticeMarkType NoticeIconData_TrophyShop::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::TavredelTab)) return kNone;
  return NoticeIf(UpgradeComplete(game_.BuildingTrophyShopData()));
}

// Gathers the two PvP places below, each of which tests the same challenge lock again when asked
// on its own.
eNoticeMarkType NoticeIconData_PvP::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::ChallangeTab)) return kNone;
  return NoticeIf(HasMark(game_, eNoticeIconType::PvPBattlePass) || HasMark(game_, eNoticeIconType::PvPTierReward));
}

eNoticeMarkType NoticeIconData_PvPBattlePass::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::ChallangeTab)) return kNone;
  return NoticeIf(IsPassReward(game_.User().pvpBattlePassData, game_.IsPvPBattlePassPurchased()));
}

eNoticeMarkType NoticeIconData_PvPTierReward::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::ChallangeTab)) return kNone;
  return NoticeIf(IsPvPRoadReward(game_.User()));
}

eNoticeMarkType NoticeIconData_NewShopGoods::GetNoticeIconMark() const {
  if (game_.IsLockContents(eLockContentsType::ShopTab)) return kNone;
  // The mark stays until noticeNewGoodsType is set back to None elsewhere; asking does not clear
  // it.
  return NoticeIf(game_.User().noticeNewGoodsType != eShopType::None);
}

eNoticeMarkType NoticeIconData_NewPvPDeck::GetNoticeIconMark() const {
  return NoticeIf(game_.User().pvpDeckPool.isDailyNewDeck);
}

}  // namespace qm
