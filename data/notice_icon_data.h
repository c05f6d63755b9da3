// The lobby's notice marks: one small record per mark place (tabs, arena-tab
// buttons, town buildings, shop and PvP entries) that computes on demand
// whether the place shows a mark. Nothing is stored; composite places ask
// the others afresh. GameData keeps the registry; the UI's notice icons ask
// GameData::GetNoticeIconMark and GetNoticeIconCount at every refresh.
#pragma once

#include "data/profile_enums.h"

namespace qm {

class GameData;
class IEventParam;

class INoticeIconData {
 public:
  explicit INoticeIconData(GameData& game) : game_(game) {}
  virtual ~INoticeIconData() = default;

  virtual eNoticeMarkType GetNoticeIconMark() const = 0;
  // The number a Count mark shows; 0 unless a kind counts.
  virtual int GetNoticeCount() const { return 0; }
  // Marks are computed, not set: the kinds ignore it.
  virtual void SetNoticeMark(eNoticeMarkType type, const IEventParam* param) {}

 protected:
  GameData& game_;
};

#define QM_NOTICE_ICON_KIND_(Name)                                \
  class NoticeIconData_##Name : public INoticeIconData {          \
   public:                                                        \
    using INoticeIconData::INoticeIconData;                       \
    eNoticeMarkType GetNoticeIconMark() const override;           \
  };
QM_NOTICE_ICON_KIND_(ArenaTab)
QM_NOTICE_ICON_KIND_(Artifact)
QM_NOTICE_ICON_KIND_(ShopTab)
QM_NOTICE_ICON_KIND_(TavrendelTab)
QM_NOTICE_ICON_KIND_(ChallengeTab)
QM_NOTICE_ICON_KIND_(ArenaReward)
QM_NOTICE_ICON_KIND_(BattlePass)
QM_NOTICE_ICON_KIND_(LevelQuest)
QM_NOTICE_ICON_KIND_(Quest)
QM_NOTICE_ICON_KIND_(Attendance)
QM_NOTICE_ICON_KIND_(FreeCardPack)
QM_NOTICE_ICON_KIND_(Guide)
QM_NOTICE_ICON_KIND_(Castle)
QM_NOTICE_ICON_KIND_(Skin)
QM_NOTICE_ICON_KIND_(GemMine)
QM_NOTICE_ICON_KIND_(TrophyShop)
QM_NOTICE_ICON_KIND_(PvP)
QM_NOTICE_ICON_KIND_(PvPBattlePass)
QM_NOTICE_ICON_KIND_(PvPTierReward)
QM_NOTICE_ICON_KIND_(NewShopGoods)
QM_NOTICE_ICON_KIND_(NewPvPDeck)
#undef QM_NOTICE_ICON_KIND_

// Notice for a card's own mark; else Count while some card can be levelled
// with the copies and gold held.
class NoticeIconData_CardTab : public INoticeIconData {
 public:
  using INoticeIconData::INoticeIconData;
  eNoticeMarkType GetNoticeIconMark() const override;
  // The cards that can be levelled now.
  int GetNoticeCount() const override;
};

}  // namespace qm
