/*
 * Shows one of two faces, or none, by the lock state it is told. LoadFields keeps the paths, Awake
 * turns them into objects and Start writes the level text. Before Awake the setters therefore have
 * no face to switch, unless one was assigned directly.
 */
#include "ui/ui_lock_contents_multi.h"

#include "data/data.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"
#include "engine/ui/object_path.h"

namespace qm {

namespace {
void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void UILockContentsMulti::SetLock() {
  Show(GoLock, true);
  Show(GoUnlock, false);
}

void UILockContentsMulti::SetUnlock() {
  Show(GoLock, false);
  Show(GoUnlock, true);
}

void UILockContentsMulti::OnInactive() {
  Show(GoLock, false);
  Show(GoUnlock, false);
}

bool UILockContentsMulti::LoadFields(const Fields& fields) {
  goLockPath_ = fields.String("GoLock");
  goUnlockPath_ = fields.String("GoUnlock");
  textNamePath_ = fields.String("TextName");
  // The base reads its fields first, so ok() is asked after the last read.
  return UIBaseLockContents::LoadFields(fields) && fields.ok();
}

GameObject* UILockContentsMulti::Find(const std::string& path, const char* field) const {
  if (path.empty()) return nullptr;
  Transform* found = FindRelative(transform(), path);
  // The key leaves out the widget's name, so several widgets missing the same path share one
  // warning.
  if (!found) Log::WarnOnce("UILockContentsMulti." + std::string(field) + ":" + path,
                            "UILockContentsMulti on '" + gameObject().name() + "': no object at " + field + " path '" + path + "'");
  return found ? &found->gameObject() : nullptr;
}

void UILockContentsMulti::Awake() {
  // Paths are resolved here, once the template's children exist; a missing
  // one leaves its face alone.
  if (!GoLock) GoLock = Find(goLockPath_, "GoLock");
  if (!GoUnlock) GoUnlock = Find(goUnlockPath_, "GoUnlock");
  if (!TextName) {
    GameObject* label = Find(textNamePath_, "TextName");
    TextName = label ? label->GetComponent<Label>() : nullptr;
  }
  // Runs last, so the faces are already bound if the base sets a state here.
  UIBaseLockContents::Awake();
}

void UILockContentsMulti::Start() {
  if (TextName) TextName->SetText(std::to_string(Data::Game().GetLockContentsLevel(LockContentsType)));
}

}  // namespace qm
