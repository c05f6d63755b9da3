// UISubState_Base: the base of the sub-states on the UI hub's sub machine
// (lobby shell and tabs, overlays, battle display) and of every popup. It
// holds the popup's links in its chain and the hooks a popup uses.
#pragma once

#include "ui/ui_state.h"

namespace qm {

class Transform;

class UISubState_Base : public UIState {
 public:
  // The popup below this one in its chain, and the one above it.
  UISubState_Base* PreState = nullptr;
  UISubState_Base* NextState = nullptr;
  UIStateManager* Owner = nullptr;

  // Also unlinks the popup from its neighbours and takes the hub as Owner.
  void SetParams(ParamSet stateParams) override;
  // The parameters are cleared, then every popup of its own closes.
  void OnExit() override;

  // The transform holding the state's screen view; none here.
  virtual Transform* OwnerView() { return nullptr; }
  // Runs on a popup each time its removal is refused.
  virtual void OnBlockClosePopup() {}
  virtual void SetNextPopup(UISubState_Base* popup) { NextState = popup; }

  // A popup closes itself: its own popups first; when all went, its parent
  // removes it. Anything refusing on the way leaves it open.
  void SelfRemove(bool isActive);
  // Machine-only removal (next update, or now): the popup chain is left as it is.
  void Remove();
  void RemoveStateImmediately();

  static const void* Tag() { return &kTag; }
  const void* BaseTag() const final { return Tag(); }

 private:
  static constexpr char kTag = 0;
};

// The object as a UISubState_Base, or null when it is none.
inline UISubState_Base* AsUISubState(FiniteState<UIStateManager>* state) {
  return state && state->BaseTag() == UISubState_Base::Tag() ? static_cast<UISubState_Base*>(state) : nullptr;
}

}  // namespace qm
