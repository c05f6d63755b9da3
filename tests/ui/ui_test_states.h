// Recording UI states for the hub and popup tests: each writes its hooks and
// the messages it receives, as "Name.enter" or "Name:Msg", to the test's log.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/ui_state_base.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_sub_state_base.h"

namespace qm::uitest {

inline std::vector<std::string>* gLog = nullptr;  // the running test's log, set by its fixture
inline void Write(std::string line) {
  if (gLog) gLog->push_back(std::move(line));
}

template <size_t N>
struct Name {
  char text[N];
  constexpr Name(const char (&s)[N]) { std::copy_n(s, N, text); }
};

template <class Base>
class Recorded : public Base {
 public:
  // Runs after the state handled a message itself.
  std::function<void(EventMessage&)> onMessage;
  bool logUpdates = false;
  int field = 0;  // survives in storage, so reuse can be seen
  int blocks = 0;
  std::vector<ParamSet> opens;  // SetOpen calls

  virtual std::string StateName() const = 0;

  void OnEnter() override { Write(StateName() + ".enter"); }
  void OnExit() override {
    Write(StateName() + ".exit");
    Base::OnExit();
  }
  void OnUpdate() override {
    if (logUpdates) Write(StateName() + ".update");
    Base::OnUpdate();
  }
  void OnLateUpdate() override {
    if (logUpdates) Write(StateName() + ".late");
    Base::OnLateUpdate();
  }
  void SetOpen(ParamSet nextParams) override { opens.push_back(std::move(nextParams)); }
  void OnEvent(EventMessage& msg) override {
    Base::OnEvent(msg);
    Write(StateName() + ":" + msg.Msg);
    if (onMessage) onMessage(msg);
  }
};

template <Name N>
class Scene : public Recorded<UIState_Base> {
 public:
  std::string StateName() const override { return N.text; }
  void OnNothingPopupToClose() override { Write(StateName() + ".nothing"); }
};

template <Name N>
class Sub : public Recorded<UISubState_Base> {
 public:
  std::string StateName() const override { return N.text; }
  void OnBlockClosePopup() override {
    ++blocks;
    Write(StateName() + ".block");
  }
};

using Lobby = Scene<"Lobby">;
using Battle = Scene<"Battle">;
using P1 = Sub<"P1">;
using P2 = Sub<"P2">;
using P3 = Sub<"P3">;
using C = Sub<"C">;
using D = Sub<"D">;
using SubA = Sub<"A">;
using SubB = Sub<"B">;
using SubX = Sub<"X">;

// A state of the UI hub's owner type that is no UI state base.
class PlainState : public FiniteState<UIStateManager> {};

// The chain of `state` bottom to top, each popup with "-" when inactive and
// its own chain in brackets: "P1- P2[C]".
inline std::string Chain(const UIState& state) {
  std::vector<const UISubState_Base*> popups;
  for (const UISubState_Base* p = state.Popup; p; p = p->PreState) popups.push_back(p);
  std::string out;
  for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
    const UISubState_Base* p = *it;
    if (!out.empty()) out += ' ';
    out += dynamic_cast<const Recorded<UISubState_Base>*>(p)->StateName();
    if (!p->IsActive && !p->Popup) out += '-';
    if (p->Popup) out += "[" + Chain(*p) + "]";
  }
  return out;
}

}  // namespace qm::uitest
