// The lock widget that sits on the content itself (a button, a panel): its
// object is hidden while the content is locked or inactive, shown once open.
#pragma once

#include "ui/ui_base_lock_contents.h"

namespace qm {

class UILockContents : public UIBaseLockContents {
 public:
  void SetLock() override;
  void SetUnlock() override;
  void OnInactive() override;
};

}  // namespace qm
