// The tutorial's UI sub-state, added beside the lobby shell and the battle
// display: it starts a run on "OnStartTutorial" for a type that is due,
// passes the run its messages, completes it (the type marked done and the
// profile saved) or aborts it (nothing saved, the tutorial due again). While
// a run goes the profile is not saved and popups do not close.
#pragma once

#include <memory>
#include <vector>

#include "data/table_enums.h"
#include "lobby/tutorial/tutorial_run.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

class UITutorialOverlay;

class UITutorialModel {
 public:
  std::unique_ptr<BaseTutorialStateData> CurrentTutorialData;

  void OnTutorial(eTutorialType type);
  static std::unique_ptr<BaseTutorialStateData> CreateTutorialState(eTutorialType type);
  // Ends the current run. Runs end from inside their own calls (a page that
  // aborts, the last page that completes), so the object is kept until
  // the next Release.
  void Retire();
  void Release() { retired_.clear(); }

 private:
  std::vector<std::unique_ptr<BaseTutorialStateData>> retired_;
};

class UITutorialState : public UISubState_Base {
 public:
  std::unique_ptr<UITutorialModel> Model;
  UITutorialOverlay* View() const;

  void OnEnter() override;
  // A run still going is aborted, so saving is not left locked.
  void OnExit() override;
  void OnUpdate() override;
  void OnEvent(EventMessage& msg) override;

  // Algorithms of the run's start, completion and abort.
  void StartTutorial(eTutorialType type);
  void CompleteTutorial();
  void CloseTutorial();
  bool IsRunning() const { return Model && Model->CurrentTutorialData; }
};

}  // namespace qm
