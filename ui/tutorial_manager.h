// The tutorial focus registry: the live focus marker for each key, so a
// tutorial page's row (its focus_object_key) finds what to point at. Markers
// register themselves; a later marker with the same key takes the key over,
// which is how a reloaded lobby's markers replace the old ones. One registry
// per running engine; the static calls reach it without naming the instance.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "foundation/singleton.h"

namespace qm {

class TutorialFocusObject;

class TutorialManager : public Singleton<TutorialManager> {
 public:
  // Non-owning: a marker leaves when it is destroyed, so a destroyed marker
  // reads as none.
  std::map<std::string, TutorialFocusObject*, std::less<>> FocusObjectDic;

  // Ignored for an empty key; otherwise the marker takes its key over.
  static void AddFocusObject(TutorialFocusObject& obj);
  // The marker registered under the key (compared exactly), or null.
  static TutorialFocusObject* GetFocusObject(std::string_view key);
  // Removes the marker's key only while this marker is the one registered
  // under it: an older marker never removes the newer one's entry.
  static void RemoveFocusObject(const TutorialFocusObject& obj);

  // Called by a marker going away; never creates the registry.
  static void ForgetDestroyed(const TutorialFocusObject& obj);
};

}  // namespace qm
