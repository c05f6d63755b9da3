// One execution of one action row on behalf of its master: once, or again
// every interval for a duration, either offending targets directly or
// launching a projectile. ActionManager remembers the battle's live actions
// so that the battle's end can stop them all.
#pragma once

#include <memory>
#include <vector>

#include "battle/units/affect_data.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "foundation/singleton.h"

namespace qm {

class BaseAction : public std::enable_shared_from_this<BaseAction> {
 public:
  BaseAction() = default;
  BaseAction(const BaseAction&) = delete;
  BaseAction& operator=(const BaseAction&) = delete;
  virtual ~BaseAction() = default;

  // Makes and registers an action, puts the affect's origin at the master
  // transform and runs it. The caller's affect holds the target count after.
  static std::shared_ptr<BaseAction> CreateAction(std::shared_ptr<AffectData> affectData, Transform& master,
                                                  Vector3 targetPosition);

  std::shared_ptr<AffectData> affectData;
  float curTime = 0;
  bool isRunning = false;
  bool disposed = false;

  void Dispose() { Dispose(true); }
  virtual Vector2 ShotPoint() const { return {}; }
  virtual void OnAction(std::shared_ptr<AffectData> affect, Transform& master, Vector3 targetPosition);
  virtual void OnDurability() {}
  virtual void OnActionFX(Transform& master);
  virtual void OnStopAction() { OnStop(); }
  float GetInterval() const;
  float GetDuration() const;
  virtual void Dispose(bool disposing) { disposed = true; }
  // Ends the repeating routine (every task tagged with the affect's guid).
  void OnStop();
  // Finished: disposed and no routine left.
  bool IsFinished() const { return disposed && !isRunning; }

 protected:
  // Registers with the ActionManager; every action is made through it.
  static void Register(const std::shared_ptr<BaseAction>& action);

 private:
  void StartRoutine(Vector3 targetPosition);
  // Launches the row's bullet from the acting actor (or `origin` without one).
  void RangeLaunch(Transform& origin, Vector3 targetPosition);
};

class ActionManager : public Singleton<ActionManager> {
 public:
  // Live actions in the order made; finished ones are dropped as new ones
  // come, so a long battle does not keep every hit it ever made.
  std::vector<std::shared_ptr<BaseAction>> actionList;

  void AddAction(std::shared_ptr<BaseAction> action);
  // Stops every action, in list order, then forgets them all.
  void Stop();
};

}  // namespace qm
