// Turns the pointer of the input state into UI events: down, up and click on
// the topmost raycast hit (bubbling to the nearest ancestor that handles
// each), and initialise/begin/drag/end on the nearest drag handler. A drag
// that starts on a button goes to the scroll view above it and cancels the
// button's click. Runs in EarlyUpdate, after the input state applied the
// frame's events (it is added after the input state for that reason).
//
// The drag threshold is in screen pixels from the press position (10 by
// default). A click goes to the click handler under the press when the
// release is over that same handler; press and click handlers may differ (an
// event trigger taking only presses passes the click on to its button).
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/event_handlers.h"

namespace qm {

class EventSystem : public EngineSystem {
 public:
  // For the current engine: adds its input state first when missing.
  EventSystem();

  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
  // Off: no pointer events are sent (and a running press or drag is dropped).
  bool sendPointerEvents() const { return sendEvents_; }
  void SetSendPointerEvents(bool on);

  // Whether the last raycast (this frame's pointer position) hit a UI graphic.
  bool IsPointerOverGameObject() const { return current_.isValid(); }
  // The pointer's current raycast hit, with its world point.
  const RaycastResult& currentRaycast() const { return current_; }
  // The event data as of the last processed frame.
  const PointerEventData& pointerData() const { return data_; }

  // The focused object (an input field being edited); null when none.
  GameObject* currentSelectedGameObject() const;
  // Deselects the old object and selects the new one (ISelectHandler / IDeselectHandler).
  void SetSelectedGameObject(GameObject* object);

  void OnEarlyUpdate(Engine& engine) override;

  // Sends the event to every handling component on `target`; false when none handled it.
  static bool Execute(GameObject* target, UiEventType type, PointerEventData& data);
  // Sends it to the first object from `target` up to the root that handles it; returns that object.
  static GameObject* ExecuteHierarchy(GameObject* target, UiEventType type, PointerEventData& data);
  // The object ExecuteHierarchy would send to, or null.
  static GameObject* GetEventHandler(GameObject* target, UiEventType type);

 private:
  void ProcessPress();
  void ProcessDrag();
  void ProcessRelease();
  void Resolve(World& world);
  void Store();
  void DropPointer();

  float dragThreshold_ = 10;
  bool sendEvents_ = true;
  PointerEventData data_;
  RaycastResult current_;
  ObjectHandle press_, rawPress_, click_, drag_, selected_;
  Vector2 lastPosition_;
  bool tracking_ = false;
  World* world_ = nullptr;
};

}  // namespace qm
