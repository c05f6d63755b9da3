// What an on-screen object that follows a lobby content's lock must answer:
// the lock registry (LockContentsManager) tells it which face to show.
#pragma once

namespace qm {

class ILockContent {
 public:
  virtual ~ILockContent() = default;
  virtual void SetLock() = 0;
  virtual void SetUnlock() = 0;
  virtual void OnInactive() = 0;
};

}  // namespace qm
