// The tracking-consent step of the start-up: on this platform there is no
// consent to ask, so it is determined at once and a request answers at once.
#pragma once

#include <functional>

#include "foundation/singleton.h"

namespace qm {

class IDFAManager : public Singleton<IDFAManager> {
 public:
  std::function<void()> onAuthComplete;  // not used here
  void Initilize() {}
  bool IsNotDetermined() const { return false; }
  void RequestAuthorization(const std::function<void()>& callback) {
    if (callback) callback();
  }
  void OnAuthorizationRequestDone(int) {}
};

}  // namespace qm
