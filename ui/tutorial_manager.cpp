/*
 * Keeps one plain marker pointer per key. Lookup and both removals return early while no registry
 * exists, so they never create one; a destroyed marker is dropped under whatever key holds it.
 */
#include "ui/tutorial_manager.h"

#include "ui/tutorial_focus_object.h"

namespace qm {

void TutorialManager::AddFocusObject(TutorialFocusObject& obj) {
  if (obj.Key.empty()) return;
  // Replaces an existing entry, where a plain insert would keep it: markers A then B under one key
  // leave B.
  Instance().FocusObjectDic.insert_or_assign(obj.Key, &obj);
}

TutorialFocusObject* TutorialManager::GetFocusObject(std::string_view key) {
  if (!IsValid()) return nullptr;
  const auto& dic = Instance().FocusObjectDic;
  auto it = dic.find(key);
  return it == dic.end() ? nullptr : it->second;
}

void TutorialManager::RemoveFocusObject(const TutorialFocusObject& obj) {
  if (!IsValid()) return;
  auto& dic = Instance().FocusObjectDic;
  auto it = dic.find(obj.Key);
  if (it != dic.end() && it->second == &obj) dic.erase(it);
}

void TutorialManager::ForgetDestroyed(const TutorialFocusObject& obj) {
  if (!IsValid()) return;
  // The key may have changed since registering, so match by marker.
  std::erase_if(Instance().FocusObjectDic, [&](const auto& entry) { return entry.second == &obj; });
}

}  // namespace qm
