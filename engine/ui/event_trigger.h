// Callbacks per pointer event on one object, set up by code: the battle's
// slot touch panels and tutorial spotlights. Unlike widgets it only takes the
// events it has entries for; others pass on to its ancestors. Entries are
// plain values: copy them elsewhere and invoke them with a made-up event.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace qm {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  using Callback = std::function<void(PointerEventData&)>;
  struct Entry {
    UiEventType eventID = UiEventType::PointerClick;
    std::vector<Callback> callbacks;
    // Runs the callbacks in order.
    void Invoke(PointerEventData& data) const;
  };

  std::vector<Entry>& triggers() { return triggers_; }
  const std::vector<Entry>& triggers() const { return triggers_; }
  // Appends a callback to the entry for `type`, making the entry when missing.
  void Add(UiEventType type, Callback callback);
  // Runs every entry for `type` as if the event had arrived.
  void Invoke(UiEventType type, PointerEventData& data) const;

  bool HandlesEvent(UiEventType type) const override;
  void OnPointerDown(PointerEventData& data) override { Invoke(UiEventType::PointerDown, data); }
  void OnPointerUp(PointerEventData& data) override { Invoke(UiEventType::PointerUp, data); }
  void OnPointerClick(PointerEventData& data) override { Invoke(UiEventType::PointerClick, data); }
  void OnInitializePotentialDrag(PointerEventData& data) override { Invoke(UiEventType::InitializePotentialDrag, data); }
  void OnBeginDrag(PointerEventData& data) override { Invoke(UiEventType::BeginDrag, data); }
  void OnDrag(PointerEventData& data) override { Invoke(UiEventType::Drag, data); }
  void OnEndDrag(PointerEventData& data) override { Invoke(UiEventType::EndDrag, data); }

 private:
  std::vector<Entry> triggers_;
};

}  // namespace qm
