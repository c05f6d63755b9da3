// UIState: the common base of every screen, sub-screen and popup state of the
// UI hub. Each state carries a chain of popups stacked on it and a popup
// machine that enters, updates, exits and stores them; a popup is itself a
// UIState, so chains nest into a tree. Scene states (UIState_Base) and
// sub-states and popups (UISubState_Base) build on it.
#pragma once

#include <memory>
#include <vector>

#include "foundation/event_message.h"
#include "foundation/finite_state.h"
#include "foundation/multi_finite_state_machine.h"
#include "ui/remove_type.h"

namespace qm {

class UIStateManager;
class UISubState_Base;

using UIStateType = StateType<UIStateManager>;
using UIStateMachine = MultiFiniteStateMachine<UIStateManager>;

class UIState : public FiniteState<UIStateManager> {
 public:
  // The state on whose chain this popup stands; null for scene states,
  // sub-states and unlinked popups.
  UIState* Parent = nullptr;
  // The topmost popup of this state's own chain; null when the chain is empty.
  UISubState_Base* Popup = nullptr;
  // Runs the popups of this state's chain; a new, empty one at every SetParams,
  // which drops the popup objects stored in the old one.
  std::unique_ptr<UIStateMachine> PopupFSM;
  // Whether this state may be closed as a popup.
  bool IsCanClose = true;
  // Whether popups may be opened on this state.
  bool IsActive = false;

  UIState();
  ~UIState() override;

  // Stores the parameters, unlinks the state, makes it active and gives it a
  // fresh popup machine.
  void SetParams(ParamSet stateParams) override;
  // The base update, then the popup machine's.
  void OnUpdate() override;
  void OnLateUpdate() override;

  // Called on an open popup instead of opening a second one of its type.
  virtual void SetOpen(ParamSet nextParams) {}
  // Passed on to the topmost popup of the chain (recursively); the state
  // itself changes only when it has no popup.
  virtual void OnActive();
  virtual void OnInactive();
  virtual bool IsPossibleClose() { return IsCanClose; }
  virtual void SetPossibleClose(bool isCanClose) { IsCanClose = isCanClose; }
  // Removes the top popup of this chain (its deepest top first).
  virtual RemoveType RemovePopup(bool isActive);
  // Removes popups from the top until none is left or one refuses.
  virtual RemoveType RemoveAllPopup();
  // Offers the message to this chain's popups, the top first. Derived states
  // call this first and then handle the message themselves.
  virtual void OnEvent(EventMessage& msg);

  // Removes `popup` from this chain: Nothing when it is null or not on this
  // chain, Block when it refuses, `r | Child` when its own top popup went
  // instead, Popup once it is removed. With `isActive` the popup below it (or
  // this state) becomes active again, but only when `popup` was the top: a
  // popup still covered stays inactive.
  RemoveType RemovePopup(UISubState_Base* popup, bool isActive);
  // Removes every popup of exactly `type` in the tree under this state; the
  // result of the last removal made, Nothing when none matched.
  RemoveType RemovePopup(UIStateType type, bool isActive);

  bool IsEmptyPopup() const { return Popup == nullptr; }
  // This machine holds a pending or open popup of `type` (or derived) not marked for removal.
  bool IsCurrentPopupState(UIStateType type) const;
  UISubState_Base* FindSubPopup(UIStateType type) const;
  // FindSubPopup on the parent; null without one.
  UISubState_Base* FindPopup(UIStateType type) const;

  // The opening operations: each returns the popup opened, re-opened or
  // handed the new parameters, or null (an inactive state opens nothing).
  // On top of this chain.
  UISubState_Base* AddPopup(UIStateType type, ParamSet nextParams = {});
  // SetOpen on the top popup when it is exactly `type`, else AddPopup.
  UISubState_Base* AddSinglePopup(UIStateType type, ParamSet nextParams = {});
  // When a popup of exactly `type` is open in the tree of the scene state
  // this state belongs to, it is closed with everything above it and opened
  // again in its place, else AddPopup. If that popup refuses to close, the
  // popup opened above it is closed again at once and that closed popup is
  // returned (no caller uses the result then).
  UISubState_Base* SetPopup(UIStateType type, ParamSet nextParams = {});
  // SetOpen on the top popup when it is exactly `type`, else SetPopup.
  UISubState_Base* SetSinglePopup(UIStateType type, ParamSet nextParams = {});

  // The same, `parentCount` steps up the Parent links; null when a step has
  // no parent or a state on the way is inactive.
  UISubState_Base* RecursiveAddParentPopup(int parentCount, UIStateType type, ParamSet nextParams = {});
  UISubState_Base* RecursiveAddParentSinglePopup(int parentCount, UIStateType type, ParamSet nextParams = {});
  UISubState_Base* RecursiveSetParentPopup(int parentCount, UIStateType type, ParamSet nextParams = {});
  UISubState_Base* RecursiveSetParentSinglePopup(int parentCount, UIStateType type, ParamSet nextParams = {});
  UISubState_Base* SetParentPopup(UIStateType type, ParamSet nextParams = {});

  // Close-then-open: the top popup (or every popup of `closeType`) is removed
  // without re-activation; unless that was refused, and while this state is
  // still active, `type`/`openType` is opened on top (Add) or as SetPopup (Set).
  UISubState_Base* CloseAddPopup(UIStateType type, ParamSet nextParams = {});
  UISubState_Base* CloseAddPopup(UIStateType closeType, UIStateType openType, ParamSet nextParams = {});
  UISubState_Base* CloseSetPopup(UIStateType type, ParamSet nextParams = {});
  UISubState_Base* CloseSetPopup(UIStateType closeType, UIStateType openType, ParamSet nextParams = {});
  UISubState_Base* RecursiveCloseAddParentPopup(int parentCount, UIStateType type, ParamSet nextParams = {});
  UISubState_Base* RecursiveCloseAddParentPopup(int parentCount, UIStateType closeType, UIStateType openType,
                                                ParamSet nextParams = {});
  UISubState_Base* RecursiveCloseSetParentPopup(int parentCount, UIStateType type, ParamSet nextParams = {});
  UISubState_Base* RecursiveCloseSetParentPopup(int parentCount, UIStateType closeType, UIStateType openType,
                                                ParamSet nextParams = {});

  // Typed forms of the common openings.
  template <class P>
  P* AddPopup(ParamSet nextParams = {}) {
    return dynamic_cast<P*>(AddPopup(UIStateType::Of<P>(), std::move(nextParams)));
  }
  template <class P>
  P* AddSinglePopup(ParamSet nextParams = {}) {
    return dynamic_cast<P*>(AddSinglePopup(UIStateType::Of<P>(), std::move(nextParams)));
  }
  template <class P>
  P* SetPopup(ParamSet nextParams = {}) {
    return dynamic_cast<P*>(SetPopup(UIStateType::Of<P>(), std::move(nextParams)));
  }
  template <class P>
  P* SetSinglePopup(ParamSet nextParams = {}) {
    return dynamic_cast<P*>(SetSinglePopup(UIStateType::Of<P>(), std::move(nextParams)));
  }
  template <class P>
  RemoveType RemovePopup(bool isActive) {
    return RemovePopup(UIStateType::Of<P>(), isActive);
  }
  template <class P>
  P* FindSubPopup() const {
    return dynamic_cast<P*>(FindSubPopup(UIStateType::Of<P>()));
  }

 protected:
  // The common opening step: enters the popup at once on this chain, links
  // it on top and deactivates the popup it covers.
  UISubState_Base* InnerAddPopup(UIStateType type, ParamSet nextParams);

 private:
  // `parentCount` steps up, each state passed active; null otherwise.
  UIState* ClimbParents(int parentCount);
  // One chain of the SetPopup search; sets `stop` once the match is settled.
  UISubState_Base* SearchSetPopup(UIState& chain, const UIStateType& type, const ParamSet& nextParams, bool& stop);
  void RemoveTypeIn(UIState& chain, UISubState_Base* from, const UIStateType& type, bool isActive, RemoveType& last);

  // Machines replaced by SetParams while a walk over them may still be under
  // way (SetParams can run from inside one of their popups' hooks); freed at
  // this state's next update, when no such walk can be.
  std::vector<std::unique_ptr<UIStateMachine>> retired_;
};

}  // namespace qm
