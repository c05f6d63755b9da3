// GameData's registry of notice-mark places.
#include "data/data.h"

namespace qm {

// Keeps one notice record per place in noticeIconDic and forwards mark and count requests to it.
// Start_NoticeIcon fills the dictionary and has to run first, because the accessors never create
// records themselves. Until a place is registered, reading it gives no mark and a count of zero,
// and setting it does nothing. Each record is built with this GameData, so its answers can draw on
// the live state.
void GameData::Start_NoticeIcon() {
  auto add = [&](eNoticeIconType place, auto make) {
    // Checking before calling make() means a repeated start keeps the existing records, along with
    // any marks set on them, and builds nothing just to throw it away. The factory runs only for a
    // place that has no record yet.
    if (!noticeIconDic.count(place)) noticeIconDic.emplace(place, make());
  };
  // Registration order of the places; RuneTab and Artifact, PvP and PvP2 get records of their own.
  add(eNoticeIconType::ArenaTab, [&] { return std::make_unique<NoticeIconData_ArenaTab>(*this); });
  add(eNoticeIconType::CardTab, [&] { return std::make_unique<NoticeIconData_CardTab>(*this); });
  add(eNoticeIconType::RuneTab, [&] { return std::make_unique<NoticeIconData_Artifact>(*this); });
  add(eNoticeIconType::ShopTab, [&] { return std::make_unique<NoticeIconData_ShopTab>(*this); });
  add(eNoticeIconType::TavrendelTab, [&] { return std::make_unique<NoticeIconData_TavrendelTab>(*this); });
  add(eNoticeIconType::ChallangeTab, [&] { return std::make_unique<NoticeIconData_ChallengeTab>(*this); });
  add(eNoticeIconType::ArenaReward, [&] { return std::make_unique<NoticeIconData_ArenaReward>(*this); });
  add(eNoticeIconType::BattlePass, [&] { return std::make_unique<NoticeIconData_BattlePass>(*this); });
  add(eNoticeIconType::LevelQuest, [&] { return std::make_unique<NoticeIconData_LevelQuest>(*this); });
  add(eNoticeIconType::Quest, [&] { return std::make_unique<NoticeIconData_Quest>(*this); });
  add(eNoticeIconType::Attendance, [&] { return std::make_unique<NoticeIconData_Attendance>(*this); });
  add(eNoticeIconType::FreeCardPack, [&] { return std::make_unique<NoticeIconData_FreeCardPack>(*this); });
  add(eNoticeIconType::GuideQuest, [&] { return std::make_unique<NoticeIconData_Guide>(*this); });
  add(eNoticeIconType::Castle, [&] { return std::make_unique<NoticeIconData_Castle>(*this); });
  add(eNoticeIconType::Artifact, [&] { return std::make_unique<NoticeIconData_Artifact>(*this); });
  add(eNoticeIconType::Skin, [&] { return std::make_unique<NoticeIconData_Skin>(*this); });
  add(eNoticeIconType::GemMain, [&] { return std::make_unique<NoticeIconData_GemMine>(*this); });
  add(eNoticeIconType::TrophyShop, [&] { return std::make_unique<NoticeIconData_TrophyShop>(*this); });
  add(eNoticeIconType::PvP, [&] { return std::make_unique<NoticeIconData_PvP>(*this); });
  add(eNoticeIconType::PvP2, [&] { return std::make_unique<NoticeIconData_PvP>(*this); });
  add(eNoticeIconType::PvPTierReward, [&] { return std::make_unique<NoticeIconData_PvPTierReward>(*this); });
  add(eNoticeIconType::PvPBattlePass, [&] { return std::make_unique<NoticeIconData_PvPBattlePass>(*this); });
  add(eNoticeIconType::NewShopGoods, [&] { return std::make_unique<NoticeIconData_NewShopGoods>(*this); });
  add(eNoticeIconType::NewPvPDeck, [&] { return std::make_unique<NoticeIconData_NewPvPDeck>(*this); });
}

// Uses find rather than operator[], which would insert an empty pointer for an unknown place and
// make the next dereference crash.
eNoticeMarkType GameData::GetNoticeIconMark(eNoticeIconType type) const {
  auto it = noticeIconDic.find(type);
  return it == noticeIconDic.end() ? eNoticeMarkType::None : it->second->GetNoticeIconMark();
}

// An unregistered place counts as zero, so callers may ask for any place without checking first.
int GameData::GetNoticeIconCount(eNoticeIconType type) const {
  auto it = noticeIconDic.find(type);
  return it == noticeIconDic.end() ? 0 : it->second->GetNoticeCount();
}

// The param is passed through untouched and its meaning is left to the record of that place; a
// mark for an unregistered place is dropped, not remembered for later.
void GameData::SetNoticeIconMark(eNoticeIconType type, eNoticeMarkType mark, const IEventParam* param) {
  auto it = noticeIconDic.find(type);
  if (it != noticeIconDic.end()) it->second->SetNoticeMark(mark, param);
}

}  // namespace qm
