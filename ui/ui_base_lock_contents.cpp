#include "ui/ui_base_lock_contents.h"

#include "engine/assets/fields.h"
#include "ui/lock_contents_manager.h"

namespace qm {

void UIBaseLockContents::AssignLockContents() { LockContentsManager::Instance().AssignLockContents(LockContentsType, *this); }

bool UIBaseLockContents::LoadFields(const Fields& fields) {
  LockContentsType = eLockContentsType(fields.Int("LockContentsType", int(LockContentsType)));
  return fields.ok();
}

void UIBaseLockContents::Awake() { AssignLockContents(); }

// The registry holds plain pointers, so a widget going with its scene must
// not stay in it. Never creates the registry during shutdown.
void UIBaseLockContents::OnDestroy() {
  if (LockContentsManager::IsValid()) LockContentsManager::Instance().ForgetLockContents(*this);
}

}  // namespace qm
