// The lock widget with two faces: GoLock while the content is locked, GoUnlock
// once it is open, neither while it is inactive; TextName names the level that
// opens it. The faces and the label are usually children of the widget.
#pragma once

#include <string>

#include "ui/ui_base_lock_contents.h"

namespace qm {

class GameObject;
class Label;

class UILockContentsMulti : public UIBaseLockContents {
 public:
  // Non-owning; any may be null (that face is then left alone).
  GameObject* GoLock = nullptr;
  GameObject* GoUnlock = nullptr;
  Label* TextName = nullptr;

  void SetLock() override;
  void SetUnlock() override;
  void OnInactive() override;

  // "GoLock", "GoUnlock", "TextName": paths relative to the widget, found
  // when it wakes up; plus the base's fields.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  // Writes the lock level before the first frame, whatever the lock state.
  void Start() override;

 private:
  // The object at a path from here; null (logged once) when missing.
  GameObject* Find(const std::string& path, const char* field) const;
  std::string goLockPath_, goUnlockPath_, textNamePath_;
};

}  // namespace qm
