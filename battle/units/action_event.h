// Scripted reactions an action row may name (its action_event_key), raised
// at every offence of the row before any target is affected. All of them put
// new units on the field: a copy of the costliest character among the row's
// targets, a monster copying itself a second later, and two fixed cards
// summoned at the aimed point.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace qm {

class AffectData;

class ActionEventTask {
 public:
  explicit ActionEventTask(AffectData& affect) : affect(&affect) {}
  virtual ~ActionEventTask() = default;
  // The application whose offence raised the event; valid during OnEvent only.
  AffectData* affect;
  virtual void OnEvent() {}

  // The level a skill card gives what it makes: its ClonedUnitLv, else 1.
  int CloneLevel() const;
};

class ActionEventSkillMirrorTask : public ActionEventTask {
 public:
  using ActionEventTask::ActionEventTask;
  void OnEvent() override;
};

class ActionEventZombieMirrorTask : public ActionEventTask {
 public:
  ActionEventZombieMirrorTask(AffectData& affect, Vector3 targetPosition)
      : ActionEventTask(affect), targetPosition(targetPosition) {}
  Vector3 targetPosition;
  // The copy comes a second later, from what the master was when it acted.
  void OnEvent() override;
};

class ActionEventZombieSwordManMirrorTask : public ActionEventTask {
 public:
  static constexpr std::string_view CardKey = "Card_110001";
  ActionEventZombieSwordManMirrorTask(AffectData& affect, Vector3 targetPosition)
      : ActionEventTask(affect), targetPosition(targetPosition) {}
  Vector3 targetPosition;
  void OnEvent() override;
};

class ActionEventScarecrowMirrorTask : public ActionEventTask {
 public:
  static constexpr std::string_view CardKey = "Card_110002";
  static constexpr std::string_view ActionKey = "Action_1010002";
  ActionEventScarecrowMirrorTask(AffectData& affect, Vector3 targetPosition)
      : ActionEventTask(affect), targetPosition(targetPosition) {}
  Vector3 targetPosition;
  void OnEvent() override;
};

class ActionEventData {
 public:
  ActionEventData(AffectData& affectData, Vector3 targetPosition);

  std::string key;
  // Null for a key that names no event.
  std::unique_ptr<ActionEventTask> eventTask;

  std::unique_ptr<ActionEventTask> CreateActionEventTask(AffectData& affectData, Vector3 targetPosition) const;
};

}  // namespace qm
