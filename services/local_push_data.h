// The game-state reminders the local notifications pick from: each knows its
// notification id, its title's localisation key, how long until the moment
// it is about, and whether it is worth scheduling (by default: more than an
// hour away).
#pragma once

#include <string>

#include "foundation/date_time.h"

namespace qm {

class LocalPushData {
 public:
  LocalPushData(std::string key, std::string textKey) : key(std::move(key)), textKey(std::move(textKey)) {}
  virtual ~LocalPushData() = default;
  virtual TimeSpan GetRemainTime() const = 0;
  virtual bool IsPush() const;

  std::string key;
  std::string textKey;
};

// The daily-quest chest, 5 hours before the day ends, while a reward waits.
class LocalPushData_QuestDaily : public LocalPushData {
 public:
  LocalPushData_QuestDaily() : LocalPushData("noti_QuestDaily", "Localize_PushMessage_3") {}
  TimeSpan GetRemainTime() const override;
  bool IsPush() const override;
};

class LocalPushData_FreeCardPack : public LocalPushData {
 public:
  LocalPushData_FreeCardPack() : LocalPushData("noti_FreeCardPack", "Localize_PushMessage_5") {}
  TimeSpan GetRemainTime() const override;
  bool IsPush() const override;
};

class LocalPushData_ArtifactUpgrade : public LocalPushData {
 public:
  LocalPushData_ArtifactUpgrade() : LocalPushData("noti_Artifact", "Localize_PushMessage_2") {}
  TimeSpan GetRemainTime() const override;
};

// The soonest building upgrade at least an hour away.
class LocalPushData_BuildingUpgrade : public LocalPushData {
 public:
  LocalPushData_BuildingUpgrade() : LocalPushData("noti_Builing", "Localize_PushMessage_8") {}
  TimeSpan GetRemainTime() const override;
};

class LocalPushData_GoldMine : public LocalPushData {
 public:
  LocalPushData_GoldMine() : LocalPushData("noti_GoldMine", "Localize_PushMessage_6") {}
  TimeSpan GetRemainTime() const override;
};

class LocalPushData_GemMine : public LocalPushData {
 public:
  LocalPushData_GemMine() : LocalPushData("noti_GemMine", "Localize_PushMessage_7") {}
  TimeSpan GetRemainTime() const override;
};

}  // namespace qm
