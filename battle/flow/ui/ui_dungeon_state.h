// The battle display's UI sub-state, in its arena and PvP forms: it brings
// the toast, tutorial and popover sub-states along, turns the battle's
// display messages into calls on the HUD view, and keeps the mana gauge and
// the timer current every frame.
#pragma once

#include <vector>

#include "battle/flow/ui/ui_dungeon_view.h"
#include "ui/ui_sub_state.h"

namespace qm {

// What both forms share, apart from their model and view types.
class UIDungeonStateCommon {
 public:
  // The sub-states that live with the display, in the order they are added;
  // one already on the hub (the battle's own tutorial state) is left to its
  // owner, and only those added here are removed again.
  static void AddCompanions(UIStateManager* hub, std::vector<UISubState_Base*>& added);
  static void RemoveCompanions(UIStateManager* hub, std::vector<UISubState_Base*>& added);
  // The common display messages on `hud`; "OnManaPotionEffect" flies the
  // mana to the side's gauge anchor and adds it on arrival.
  static void OnEvent(UIDungeonHud& hud, const EventMessage& msg);
  // One soft haptic tap per sling hit while vibration is on.
  static void OnSlingHit();
  // The start banner under the UI effect root, with the text of `textKey`.
  static void ShowStartBanner(std::string_view textKey);
};

template <class TModel, class TView>
class UIDungeonState : public UISubState<TModel, TView> {
  using Base = UISubState<TModel, TView>;

 public:
  void OnEnter() override {
    Base::OnEnter();
    UIDungeonStateCommon::AddCompanions(this->Owner, companions_);
  }
  void OnExit() override {
    Base::OnExit();
    UIDungeonStateCommon::RemoveCompanions(this->Owner, companions_);
  }
  void OnUpdate() override {
    Base::OnUpdate();
    if (TView* view = this->View()) {
      view->Hud.OnReflashMp();
      view->Hud.OnReflashTime();
    }
  }
  void OnEvent(EventMessage& msg) override {
    Base::OnEvent(msg);
    if (TView* view = this->View()) UIDungeonStateCommon::OnEvent(view->Hud, msg);
  }

 private:
  std::vector<UISubState_Base*> companions_;
};

class UIDungeonArenaState : public UIDungeonState<UIDungeonArenaModel, UIDungeonArenaView> {
 public:
  void OnEvent(EventMessage& msg) override;
};

class UIDungeonPvPState : public UIDungeonState<UIDungeonPvPModel, UIDungeonPvPView> {
 public:
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
