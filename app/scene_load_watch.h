// The watch over one asynchronous scene load that is held before its
// activation (at 90 %) until the game allows it. The engine may drop a
// finished operation, so the end of the load is recorded here rather than
// read from the operation.
#pragma once

#include <memory>
#include <string>

namespace qm {

class AsyncOperation;

struct SceneLoadWatch {
  AsyncOperation* operation = nullptr;
  bool done = false;     // the scene is loaded and active
  bool allowed = false;  // activation was allowed

  // Starts loading `sceneName` with its activation held; null when the
  // engine has no such scene.
  static std::shared_ptr<SceneLoadWatch> Start(const std::string& sceneName);

  // The load in flight; null once it is done.
  AsyncOperation* InFlight() const { return done ? nullptr : operation; }
  // The load stands at the hold (90 %) or is already done.
  bool IsHeld() const;
  // Lets the scene activate.
  void Allow();
};

}  // namespace qm
