// The registry of the on-screen objects of each lockable lobby content. Lock
// widgets and menu tabs register as they are created; the level-up and cloud
// load paths re-check everything, the level-quest popup unlocks one content.
// An unlocked content is forgotten: its objects never change again until a
// new object registers for it (which is unlocked at once).
#pragma once

#include <array>
#include <map>
#include <vector>

#include "data/profile_enums.h"
#include "foundation/singleton.h"
#include "ui/lock_content.h"

namespace qm {

class LockContentsManager : public Singleton<LockContentsManager> {
 public:
  // Non-owning: registered objects unregister with ForgetLockContents before
  // they go. In practice each list holds the one object registered last.
  std::map<eLockContentsType, std::vector<ILockContent*>> contentsDictionary;
  // Every content in ascending order of value.
  static constexpr std::array<eLockContentsType, 11> contentsTypeAll = {
      eLockContentsType::None,       eLockContentsType::ArenaTab,   eLockContentsType::ShopTab,
      eLockContentsType::CardTab,    eLockContentsType::TavredelTab, eLockContentsType::ChallangeTab,
      eLockContentsType::LevelQuest, eLockContentsType::Quest,      eLockContentsType::BattlePass,
      eLockContentsType::Attendance, eLockContentsType::FreeCardPack};

  // Replaces the content's objects by this one and checks the content now.
  void AssignLockContents(eLockContentsType contentsType, ILockContent& contents);
  // Not active: inactive; else locked: locked; else unlocked (and forgotten).
  void CheckLockContents(eLockContentsType contentsType);
  // Every content but None, in ascending order.
  void CheckLockContentsAll();

  // The three outcomes of a check. Each does nothing for a content without
  // objects; Lock and Inactive act only while the content is locked, Unlock
  // only while it is not.
  void LockContents(eLockContentsType contentsType);
  // `isInit` tells a check from a tap in the level-quest popup; both act alike.
  void UnlockContents(eLockContentsType contentsType, bool isInit);
  void InactiveContents(eLockContentsType contentsType);

  // Drops this object wherever it is registered (a destroyed widget).
  void ForgetLockContents(const ILockContent& contents);

 private:
  std::vector<ILockContent*>* Objects(eLockContentsType contentsType);
};

}  // namespace qm
