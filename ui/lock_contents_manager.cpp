/*
 * Keeps the on-screen objects registered for each content type and tells them which face the game
 * data calls for. A check picks the locked, unlocked or inactive path, and each path tests the
 * lock again before it calls an object. Unlocking drops the type's entry, so later checks reach
 * nothing until an object is assigned again. The registry holds plain pointers, so an object must
 * be forgotten before it is destroyed.
 */
#include "ui/lock_contents_manager.h"

#include <algorithm>

#include "data/data.h"

namespace qm {

// Gives null for an unknown type and for an empty list alike, so callers need one test. The
// pointer leads into the map and ends with its entry.
std::vector<ILockContent*>* LockContentsManager::Objects(eLockContentsType contentsType) {
  auto it = contentsDictionary.find(contentsType);
  if (it == contentsDictionary.end() || it->second.empty()) return nullptr;
  return &it->second;
}

// One object per type: a new one replaces the last and is brought up to date at once.
void LockContentsManager::AssignLockContents(eLockContentsType contentsType, ILockContent& contents) {
  std::vector<ILockContent*>& list = contentsDictionary[contentsType];
  list.clear();
  list.push_back(&contents);
  CheckLockContents(contentsType);
}

void LockContentsManager::CheckLockContents(eLockContentsType contentsType) {
  const GameData& game = Data::Game();
  if (!game.IsLockContentsActive(contentsType)) {
    InactiveContents(contentsType);
  } else if (game.IsLockContents(contentsType)) {
    LockContents(contentsType);
  } else {
    UnlockContents(contentsType, true);
  }
}

void LockContentsManager::CheckLockContentsAll() {
  for (eLockContentsType type : contentsTypeAll) {
    if (type != eLockContentsType::None) CheckLockContents(type);
  }
}

void LockContentsManager::LockContents(eLockContentsType contentsType) {
  std::vector<ILockContent*>* list = Objects(contentsType);
  if (!list || !Data::Game().IsLockContents(contentsType)) return;
  // A copy: an object may unregister itself from inside its own call.
  for (ILockContent* contents : std::vector<ILockContent*>(*list)) contents->SetLock();
}

void LockContentsManager::UnlockContents(eLockContentsType contentsType, bool /*isInit*/) {
  std::vector<ILockContent*>* list = Objects(contentsType);
  if (!list || Data::Game().IsLockContents(contentsType)) return;
  // Forgotten first, so an object destroyed by its own SetUnlock is not touched again.
  std::vector<ILockContent*> objects = std::move(*list);
  contentsDictionary.erase(contentsType);
  for (ILockContent* contents : objects) contents->SetUnlock();
}

void LockContentsManager::InactiveContents(eLockContentsType contentsType) {
  std::vector<ILockContent*>* list = Objects(contentsType);
  // Not active but already past its lock level: left as it is.
  if (!list || !Data::Game().IsLockContents(contentsType)) return;
  for (ILockContent* contents : std::vector<ILockContent*>(*list)) contents->OnInactive();
}

// The object may stand under several types, so the whole map is walked; emptied entries are erased
// through the returned iterator, which keeps the loop valid.
void LockContentsManager::ForgetLockContents(const ILockContent& contents) {
  for (auto it = contentsDictionary.begin(); it != contentsDictionary.end();) {
    std::erase(it->second, &contents);
    it = it->second.empty() ? contentsDictionary.erase(it) : std::next(it);
  }
}

}  // namespace qm
