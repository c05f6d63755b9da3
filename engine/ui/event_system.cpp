/*
 * Runs the pointer as a small state machine on each early update: raycast, restore the press
 * state, handle press, drag and release in that order, then save the state. Between frames the
 * pressed and dragged objects are held as handles, which Resolve turns into pointers and Store
 * writes back. tracking_ spans press to release and gates the drag and release steps.
 * GetEventHandler picks the nearest object able to take an event, and Execute calls the handlers
 * on it.
 */
#include "engine/ui/event_system.h"

#include <vector>

#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_system.h"

namespace qm {
namespace {

// Whether `c` handles `type`; calls it when `data` is given.
bool Dispatch(Component* c, UiEventType type, PointerEventData* data) {
  // Null data only asks the question, which lets CanHandle probe a component without running its
  // handler.
  auto run = [&](auto* handler, auto call) {
    if (!handler || !handler->HandlesEvent(type)) return false;
    if (data) call(handler);
    return true;
  };
  switch (type) {
    case UiEventType::PointerDown:
      return run(dynamic_cast<IPointerDownHandler*>(c), [&](auto* h) { h->OnPointerDown(*data); });
    case UiEventType::PointerUp:
      return run(dynamic_cast<IPointerUpHandler*>(c), [&](auto* h) { h->OnPointerUp(*data); });
    case UiEventType::PointerClick:
      return run(dynamic_cast<IPointerClickHandler*>(c), [&](auto* h) { h->OnPointerClick(*data); });
    case UiEventType::InitializePotentialDrag:
      return run(dynamic_cast<IInitializePotentialDragHandler*>(c), [&](auto* h) { h->OnInitializePotentialDrag(*data); });
    case UiEventType::BeginDrag:
      return run(dynamic_cast<IBeginDragHandler*>(c), [&](auto* h) { h->OnBeginDrag(*data); });
    case UiEventType::Drag:
      return run(dynamic_cast<IDragHandler*>(c), [&](auto* h) { h->OnDrag(*data); });
    case UiEventType::EndDrag:
      return run(dynamic_cast<IEndDragHandler*>(c), [&](auto* h) { h->OnEndDrag(*data); });
    case UiEventType::Select:
      return run(dynamic_cast<ISelectHandler*>(c), [&](auto* h) { h->OnSelect(); });
    case UiEventType::Deselect:
      return run(dynamic_cast<IDeselectHandler*>(c), [&](auto* h) { h->OnDeselect(); });
  }
  return false;
}

bool CanHandle(const GameObject& obj, UiEventType type) {
  for (const auto& c : obj.components())
    if (c->isActiveAndEnabled() && Dispatch(c.get(), type, nullptr)) return true;
  return false;
}

GameObject* Resolved(World* world, ObjectHandle h) { return world ? world->Resolve(h) : nullptr; }

}  // namespace

EventSystem::EventSystem() { Engine::Get().Service<InputState>(); }

bool EventSystem::Execute(GameObject* target, UiEventType type, PointerEventData& data) {
  if (!target || !target->activeInHierarchy()) return false;
  // A handler may add components or switch others off; walk a snapshot and re-check each.
  std::vector<Component*> snapshot;
  for (const auto& c : target->components()) snapshot.push_back(c.get());
  bool handled = false;
  for (Component* c : snapshot) {
    if (!c->isActiveAndEnabled()) continue;
    if (Dispatch(c, type, nullptr)) {
      Dispatch(c, type, &data);
      handled = true;
    }
  }
  return handled;
}

GameObject* EventSystem::GetEventHandler(GameObject* target, UiEventType type) {
  // The search starts with the target itself, and a null target gives null.
  for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
    if (CanHandle(t->gameObject(), type)) return &t->gameObject();
  return nullptr;
}

GameObject* EventSystem::ExecuteHierarchy(GameObject* target, UiEventType type, PointerEventData& data) {
  GameObject* handler = GetEventHandler(target, type);
  if (handler) Execute(handler, type, data);
  return handler;
}

GameObject* EventSystem::currentSelectedGameObject() const { return Resolved(world_, selected_); }

void EventSystem::SetSelectedGameObject(GameObject* object) {
  // A selection may be made before the first update has stored the world.
  if (!world_)
    if (Engine* engine = Engine::TryGet()) world_ = &engine->world();
  GameObject* old = currentSelectedGameObject();
  if (old == object) return;
  // Select and deselect handlers take no data, but Dispatch calls them only when given some.
  PointerEventData none;
  // Stored before the callbacks run, so a handler that asks for the current selection already gets
  // the new object.
  selected_ = object ? object->handle() : ObjectHandle{};
  if (old) Execute(old, UiEventType::Deselect, none);
  if (object) Execute(object, UiEventType::Select, none);
}

void EventSystem::SetSendPointerEvents(bool on) {
  if (sendEvents_ == on) return;
  sendEvents_ = on;
  if (!on) DropPointer();
}

void EventSystem::Resolve(World& world) {
  data_.pointerPress = world.Resolve(press_);
  data_.rawPointerPress = world.Resolve(rawPress_);
  data_.pointerClick = world.Resolve(click_);
  data_.pointerDrag = world.Resolve(drag_);
}

void EventSystem::Store() {
  press_ = data_.pointerPress ? data_.pointerPress->handle() : ObjectHandle{};
  rawPress_ = data_.rawPointerPress ? data_.rawPointerPress->handle() : ObjectHandle{};
  click_ = data_.pointerClick ? data_.pointerClick->handle() : ObjectHandle{};
  drag_ = data_.pointerDrag ? data_.pointerDrag->handle() : ObjectHandle{};
}

// Forgets the press without sending up or end-drag events. Store must follow the clearing, or the
// next Resolve would bring the old objects back from their handles.
void EventSystem::DropPointer() {
  data_.pointerPress = data_.rawPointerPress = data_.pointerClick = data_.pointerDrag = nullptr;
  data_.dragging = false;
  data_.eligibleForClick = false;
  tracking_ = false;
  Store();
}

void EventSystem::OnEarlyUpdate(Engine& engine) {
  world_ = &engine.world();
  InputState* input = engine.FindService<InputState>();
  UiSystem* ui = engine.FindService<UiSystem>();
  if (!input || !ui) return;
  ui->RefreshCanvases();
  Vector2 position = input->pointerPosition();
  // The raycast runs even when sending is off, so IsPointerOverGameObject stays current.
  current_ = RaycastTop(*ui, position);
  if (!sendEvents_) return;

  // Pointers are rebuilt from handles each frame, since a raw pointer kept across frames could
  // outlive its object.
  Resolve(engine.world());
  data_.delta = tracking_ ? position - lastPosition_ : Vector2{};
  data_.position = position;
  data_.pointerCurrentRaycast = current_;
  lastPosition_ = position;

  if (input->pointerDown()) {
    tracking_ = true;
    // The delta is already zero for a fresh press; this matters when a press arrives while an
    // earlier one is still tracked.
    data_.delta = {};
    ProcessPress();
  }
  // No drag is sent on the release frame. When press and release share a frame, both are still
  // processed, so a quick tap can click.
  if (tracking_ && !input->pointerUp()) ProcessDrag();
  if (tracking_ && input->pointerUp()) {
    ProcessRelease();
    tracking_ = false;
  }
  Store();
}

void EventSystem::ProcessPress() {
  PointerEventData& d = data_;
  d.eligibleForClick = true;
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = current_;
  GameObject* over = current_.gameObject;

  // Pressing somewhere else takes the focus from the selected object.
  if (GetEventHandler(over, UiEventType::Select) != currentSelectedGameObject()) SetSelectedGameObject(nullptr);

  GameObject* pressed = ExecuteHierarchy(over, UiEventType::PointerDown, d);
  GameObject* click = GetEventHandler(over, UiEventType::PointerClick);
  // Without a down handler the click handler stands in as the pressed object, so the later
  // PointerUp is sent to it.
  if (!pressed) pressed = click;
  d.pointerPress = pressed;
  d.pointerClick = click;
  d.rawPointerPress = over;
  d.pointerDrag = GetEventHandler(over, UiEventType::Drag);
  // useDragThreshold was set to true above, so a handler can clear it here to begin dragging on
  // the first movement.
  if (d.pointerDrag) Execute(d.pointerDrag, UiEventType::InitializePotentialDrag, d);
}

void EventSystem::ProcessDrag() {
  PointerEventData& d = data_;
  if (!d.pointerDrag || d.delta.SqrMagnitude() <= 0) return;
  if (!d.dragging) {
    // Measured from the press position, not per frame, and compared squared: at threshold 10, a
    // move of (6, 8) gives 100 and starts the drag.
    Vector2 moved = d.position - d.pressPosition;
    if (!d.useDragThreshold || moved.SqrMagnitude() >= dragThreshold_ * dragThreshold_) {
      Execute(d.pointerDrag, UiEventType::BeginDrag, d);
      d.dragging = true;
    }
  }
  // A BeginDrag handler gets the live data and may clear pointerDrag, so it is checked again.
  if (!d.dragging || !d.pointerDrag) return;
  // The drag belongs to the scroll view now: the button lets go without a click.
  if (d.pointerPress != d.pointerDrag) {
    Execute(d.pointerPress, UiEventType::PointerUp, d);
    // Cleared so the release sends no second PointerUp; Execute ignores a null target.
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  // A click survives a drag only when one object handles both.
  if (d.pointerClick != d.pointerDrag) d.eligibleForClick = false;
  Execute(d.pointerDrag, UiEventType::Drag, d);
}

void EventSystem::ProcessRelease() {
  PointerEventData& d = data_;
  Execute(d.pointerPress, UiEventType::PointerUp, d);
  // Looked up afresh under the release point and matched against the handler from the press, so
  // sliding off a button cancels its click.
  GameObject* clickHandler = GetEventHandler(current_.gameObject, UiEventType::PointerClick);
  if (d.pointerClick && d.pointerClick == clickHandler && d.eligibleForClick)
    Execute(d.pointerClick, UiEventType::PointerClick, d);
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerClick = nullptr;
  // EndDrag follows the up and click events, and a press that never began dragging gets none.
  if (d.pointerDrag && d.dragging) Execute(d.pointerDrag, UiEventType::EndDrag, d);
  d.dragging = false;
  d.pointerDrag = nullptr;
}

}  // namespace qm
