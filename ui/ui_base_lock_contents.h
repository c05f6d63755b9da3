// Base of the lock widgets: a scene component that registers itself with the
// lock registry under its content when it is created and leaves the registry
// when it is destroyed. UILockContents and UILockContentsMulti derive it.
#pragma once

#include "data/profile_enums.h"
#include "engine/core/object.h"
#include "ui/lock_content.h"

namespace qm {

class UIBaseLockContents : public Component, public ILockContent {
 public:
  eLockContentsType LockContentsType = eLockContentsType::None;

  // Registers under LockContentsType (which shows the right face at once).
  virtual void AssignLockContents();

  // "LockContentsType": the content's number.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace qm
