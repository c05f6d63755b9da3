/*
 * Turns tutorial messages into the life of one current run, keeping the save lock, the popup lock
 * and the overlay's visibility in step with it. StartTutorial has the model create and play the
 * run; messages not handled here reach it only while it is current. Completing and closing both
 * detach the run at once, but its object is destroyed on a later update or when the state exits.
 */
#include "lobby/tutorial/ui_tutorial_state.h"

#include <string>

#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "data/table_progress.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/global_data.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "ui/ui_state_manager.h"

namespace qm {

// ---------------------------------------------------------------- model

std::unique_ptr<BaseTutorialStateData> UITutorialModel::CreateTutorialState(eTutorialType type) {
  // Types without a run class of their own, None included, get the plain base run.
  switch (type) {
    case eTutorialType::Battle: return std::make_unique<TutorialStateData_Battle>();
    case eTutorialType::CardUpgrade: return std::make_unique<TutorialStateData_CardUpgrade>();
    case eTutorialType::Tavrendel: return std::make_unique<TutorialStateData_Tavrendel>();
    case eTutorialType::GuideQuestStart: return std::make_unique<TutorialStateData_GuideQuestStart>();
    case eTutorialType::GuideQuestFinish: return std::make_unique<TutorialStateData_GuideQuestFinish>();
    case eTutorialType::ChallengePvP: return std::make_unique<TutorialStateData_ChallengePvP>();
    default: return std::make_unique<BaseTutorialStateData>();
  }
}

void UITutorialModel::OnTutorial(eTutorialType type) {
  Retire();
  CurrentTutorialData = CreateTutorialState(type);
  // OnEnter may end the run, which empties CurrentTutorialData; this pointer still reaches the
  // object, held in retired_ until the next Release, so OnPlay can be called.
  BaseTutorialStateData* run = CurrentTutorialData.get();
  run->OnEnter();
  run->OnPlay();
}

void UITutorialModel::Retire() {
  // The move leaves CurrentTutorialData null, so IsRunning turns false at once and a second call
  // does nothing.
  if (CurrentTutorialData) retired_.push_back(std::move(CurrentTutorialData));
}

// ---------------------------------------------------------------- state

UITutorialOverlay* UITutorialState::View() const { return FindTutorialOverlay(); }

void UITutorialState::OnEnter() {
  UISubState_Base::OnEnter();
  Model = std::make_unique<UITutorialModel>();
  // Creates the overlay up front, because View only looks for an existing one.
  FindTutorialOverlay(true);
}

void UITutorialState::OnExit() {
  UISubState_Base::OnExit();
  // Leaving the lobby or the battle mid-run must not keep the profile unsaved.
  if (IsRunning()) CloseTutorial();
  // Nothing of a run outlives its state: pending leave and page tasks go with it.
  if (Model) {
    Model->Retire();
    Model->Release();
  }
}

void UITutorialState::OnUpdate() {
  UISubState_Base::OnUpdate();
  if (Model) Model->Release();
}

void UITutorialState::OnEvent(EventMessage& msg) {
  UISubState_Base::OnEvent(msg);
  if (msg.Msg == EventName::OnStartTutorial) {
    const eTutorialType type = IsType<eTutorialType>(msg.InParams) ? Cast<eTutorialType>(msg.InParams)->item1 : eTutorialType::None;
    StartTutorial(type);
  } else if (msg.Msg == EventName::OnNextTutorialPage) {
    if (IsRunning()) Model->CurrentTutorialData->OnLeave();
  } else if (msg.Msg == EventName::OnTutorialComplete) {
    CompleteTutorial();
  } else if (msg.Msg == EventName::OnCloseTutorial) {
    CloseTutorial();
  } else if (IsRunning()) {
    Model->CurrentTutorialData->OnEvent(msg);
  }
}

void UITutorialState::StartTutorial(eTutorialType type) {
  GameData& game = Data::Game();
  // Refusals come before either lock is taken, so a start that does not go ahead leaves saving and
  // popups as they were.
  if (!GlobalData::IsShowTutorial() || game.IsTutorialComplete(type)) return;
  if (TableData::GetTutorialDataList(type).empty()) {
    Log::WarnOnce("tutorial.norows." + std::to_string(int(type)),
                  "Tutorial type " + std::to_string(int(type)) + " has no pages in the tutorial table; it does not start");
    return;
  }
  if (!Model) Model = std::make_unique<UITutorialModel>();
  game.SetTutorialData(type);
  game.IsLockSaveData = true;
  // Shown and locked before the first page plays: a first page may abort
  // the run (which hides and unlocks again) or open a gift that may close.
  if (UITutorialOverlay* view = View()) {
    // Clears widgets left from an earlier run, since CompleteTutorial hides only the overlay as a
    // whole.
    view->OnExit();
    view->SetShown(true);
  }
  UIStateManager::Send(EventName::SetLockClosePopup, true);
  Model->OnTutorial(type);
}

void UITutorialState::CompleteTutorial() {
  if (!IsRunning()) return;
  GameData& game = Data::Game();
  // Read before Retire empties CurrentTutorialData. Without a row no type is marked, but the
  // unlocking and the save still follow.
  const TableTutorialData* row = Model->CurrentTutorialData->CurrentTableTutorialData;
  // The lock comes off and the type is marked before SaveData, so that the save goes through with
  // the completion in it.
  game.IsLockSaveData = false;
  game.CurrenTableTutorialDataList.clear();
  if (row) game.SetTutorialComplete(row->tutorial_type);
  game.CurrentTutorialData = nullptr;
  Model->Retire();
  Data::SaveData(0);
  UIStateManager::Send(EventName::SetLockClosePopup, false);
  if (UITutorialOverlay* view = View()) view->SetShown(false);
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

// Unlike CompleteTutorial, this also goes ahead with no run current, and it neither marks a type
// nor calls SaveData.
void UITutorialState::CloseTutorial() {
  Data::Game().DropTutorial();
  if (Model) Model->Retire();
  UIStateManager::Send(EventName::SetLockClosePopup, false);
  if (UITutorialOverlay* view = View()) {
    view->OnExit();
    view->SetShown(false);
  }
}

}  // namespace qm
