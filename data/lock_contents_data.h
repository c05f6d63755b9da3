// The lobby contents that open one by one as the user level rises: one lock
// record per content answers, from the level and the tuned lock levels at
// the moment of asking, whether it is still locked and whether it is active
// yet. The live state keeps the registry; the lobby's lock widgets ask it.
#pragma once

#include "data/profile_enums.h"

namespace qm {

class GameData;

class LockContentsData {
 public:
  virtual ~LockContentsData() = default;
  virtual bool IsLockContents() const = 0;
  virtual bool IsActive() const = 0;
};

class LockContentsLevelData : public LockContentsData {
 public:
  explicit LockContentsLevelData(const GameData& game) : game_(game) {}

  // 0 unless a content is inactive below a level of its own.
  virtual int ActiveLevel() const { return 0; }
  virtual int LockLevel() const = 0;

  // Locked while the user level is below LockLevel.
  bool IsLockContents() const override;
  // Active when ActiveLevel is 0 or less or the user level reached it.
  bool IsActive() const override;

 protected:
  // A tuning constant truncated to a whole level.
  static int Level(const char* key);

 private:
  const GameData& game_;
};

#define QM_LOCK_CONTENTS_KIND_(Name, LockKey, ActiveKey)                            \
  class LockContentsData_##Name : public LockContentsLevelData {                    \
   public:                                                                          \
    using LockContentsLevelData::LockContentsLevelData;                             \
    int LockLevel() const override { return Level(LockKey); }                       \
    int ActiveLevel() const override { return ActiveKey ? Level(ActiveKey) : 0; }   \
  };

QM_LOCK_CONTENTS_KIND_(ArenaTab, "DefineValue_ARENA_TAB_LOCK_LEVEL", nullptr)
QM_LOCK_CONTENTS_KIND_(ShopTab, "DefineValue_SHOP_TAB_LOCK_LEVEL", nullptr)
QM_LOCK_CONTENTS_KIND_(CardTab, "DefineValue_CARD_TAB_LOCK_LEVEL", nullptr)
QM_LOCK_CONTENTS_KIND_(TavrendelTab, "DefineValue_TAVRENDEL_TAB_LOCK_LEVEL", nullptr)
QM_LOCK_CONTENTS_KIND_(ChallangeTab, "DefineValue_CHALLANGE_TAB_LOCK_LEVEL", nullptr)
QM_LOCK_CONTENTS_KIND_(LevelQuest, "DefineValue_ARENA_LEVELQUEST_LOCK_LEVEL", nullptr)
QM_LOCK_CONTENTS_KIND_(Quest, "DefineValue_ARENA_QUEST_LOCK_LEVEL", "DefineValue_ARENA_LEVELQUEST_LOCK_LEVEL")
QM_LOCK_CONTENTS_KIND_(BattlePass, "DefineValue_ARENA_BATTLEPASS_LOCK_LEVEL", "DefineValue_ARENA_LEVELQUEST_LOCK_LEVEL")

#undef QM_LOCK_CONTENTS_KIND_

}  // namespace qm
