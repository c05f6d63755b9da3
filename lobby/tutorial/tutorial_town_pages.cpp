/*
 * Adds to the plain page what the town's steps need: a lock on closing popups, a full-screen
 * blocker and small tasks that wait for something to move, open or finish. Pages that use the base
 * play run it first and go on only if it did not abort. A task is stopped when its page is left
 * and again in the destructor, since a run can be dropped without leaving its page. The popup lock
 * and the blocker live outside the pages, so a page that changes one must leave it as the
 * following rows expect.
 */
#include "lobby/tutorial/tutorial_town_pages.h"

#include <utility>

#include "data/building_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_progress.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "ui/tutorial_focus_object.h"
#include "ui/tutorial_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_state_manager.h"

namespace qm {

BuildingData* TutorialArtifactWorkshop() { return Data::Game().BuildingArtifactData(); }

// ---------------------------------------------------------------- first page

void TutorialStatePage_Tavrendel_First::OnEvent(EventMessage& msg) {
  BaseTutorialPageData::OnEvent(msg);
  if (msg.Msg != EventName::OnTavrendelTab) return;
  const BuildingData* workshop = TutorialArtifactWorkshop();
  // Acts only once the town tab opens, and ends the run at once without walking the remaining
  // rows.
  if (workshop && workshop->IsExist()) UIStateManager::Send(EventName::OnTutorialComplete);
}

// ---------------------------------------------------------------- one close

void TutorialStatePage_TavrendelOneClose::OnPlay() {
  BaseTutorialPageData::OnPlay();
  // The base may have aborted over a missing marker; the popup lock then stays as it was.
  if (closed_) return;
  UIStateManager::Send(EventName::SetLockClosePopup, false);
}

void TutorialStatePage_TavrendelOneClose::OnEvent(EventMessage& msg) {
  BaseTutorialPageData::OnEvent(msg);
  if (msg.Msg == EventName::ClosePopup) UIStateManager::Send(EventName::SetLockClosePopup, true);
}

TutorialStatePage_Tavrendel_01::~TutorialStatePage_Tavrendel_01() { StopFollow(); }

void TutorialStatePage_Tavrendel_01::StopFollow() {
  if (followTask_.valid()) Engine::Get().tasks().Stop(followTask_);
  followTask_ = {};
}

void TutorialStatePage_Tavrendel_01::OnPlay() {
  StopFollow();
  TutorialStatePage_TavrendelOneClose::OnPlay();
  if (closed_) return;
  // The base play has just entered the focus, so GoFocus is the transform of this row's marker. A
  // row without a target has nothing to follow.
  UICutsceneFocus* focus = FindTutorialFocus();
  Transform* target = focus ? focus->GoFocus.Get() : nullptr;
  if (!target) return;
  // Once a frame while the target still moves; it ends the frame it rests.
  auto follow = [last = target->position()]() mutable {
    // Looked up again each frame, because the overlay or the plot may be gone since the last one.
    UICutsceneFocus* focus = FindTutorialFocus();
    Transform* target = focus ? focus->GoFocus.Get() : nullptr;
    if (!target) return Wait::Done();
    const Vector3 now = target->position();
    // An exact comparison is enough, as a resting transform keeps its value. With x going 300,
    // 200, 100, 100 the spot is redrawn at 200 and at 100, and the fourth reading ends the task.
    if (now == last) return Wait::Done();
    last = now;
    // Redraws the spot only. Entering the focus anew would copy the target's callbacks a second
    // time.
    focus->OnObjectFocus();
    return Wait::Frame().Again();
  };
  // The first step lets a frame pass, since comparing within the starting frame would find no
  // movement and end at once.
  followTask_ = Engine::Get().tasks().Start(Routine{[] { return Wait::Frame(); }, std::move(follow)});
}

void TutorialStatePage_Tavrendel_01::OnLeave() {
  StopFollow();
  TutorialStatePage_TavrendelOneClose::OnLeave();
}

// ---------------------------------------------------------------- blocked pages

TutorialStatePage_TavrendelBlocked::~TutorialStatePage_TavrendelBlocked() { SetBlocked(false); }

void TutorialStatePage_TavrendelBlocked::SetBlocked(bool on) {
  // Only a real change reaches the manager, so a page that never blocked cannot lift a blocker
  // somebody else put up. It also lets OnLeave, OnClose and the destructor all call this.
  if (blocked_ == on) return;
  blocked_ = on;
  if (UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr) manager->SetLockScreen(on);
}

void TutorialStatePage_TavrendelBlocked::OnLeave() {
  BaseTutorialPageData::OnLeave();
  SetBlocked(false);
}

void TutorialStatePage_TavrendelBlocked::OnClose() {
  // Unblocks before the abort is announced, so listeners find a screen that takes input.
  SetBlocked(false);
  BaseTutorialPageData::OnClose();
}

void TutorialStatePage_Tavrendel_02::OnPlay() {
  // The row's talk and spotlight wait for the build popup, so the base play is not done.
  const BuildingData* workshop = TutorialArtifactWorkshop();
  if (!workshop || workshop->IsExist() || workshop->IsUpgrading() || workshop->IsUpgradeComplete()) {
    // The plot's tap opened a toast, the gift or the workshop itself: no build popup is coming.
    Log::Info("Tutorial: the artifact workshop is already under way or built; the town tutorial stops");
    OnClose();
    return;
  }
  // The build popup shows from the plot's tap on; its button's marker is awake and shown with it.
  const TutorialFocusObject* button = TutorialManager::GetFocusObject(kBuildButtonMarker);
  if (!button || !button->gameObject().activeInHierarchy()) {
    Log::Info("Tutorial: no build popup is open; the town tutorial stops");
    OnClose();
    return;
  }
  // The spotlight will point into the build popup: closing it (the back key)
  // would leave the run waiting on a popup that is gone.
  UIStateManager::Send(EventName::SetLockClosePopup, true);
  // Blocks taps until FocusTarget has placed the spotlight; every way out of this page lifts it
  // again.
  SetBlocked(true);
  // Fallback for a popup that was already open. Either this timer or the popup's message comes
  // first, and FocusTarget cancels the timer if it is still waiting.
  waitTask_ = Engine::Get().tasks().After(kOpenWaitSeconds, [this] {
    // Cleared first, so that StopWait inside FocusTarget does not try to stop the task it is
    // running in.
    waitTask_ = {};
    FocusTarget();
  });
}

TutorialStatePage_Tavrendel_02::~TutorialStatePage_Tavrendel_02() { StopWait(); }

void TutorialStatePage_Tavrendel_02::StopWait() {
  if (waitTask_.valid()) Engine::Get().tasks().Stop(waitTask_);
  waitTask_ = {};
}

void TutorialStatePage_Tavrendel_02::OnEvent(EventMessage& msg) {
  TutorialStatePage_TavrendelBlocked::OnEvent(msg);
  // If the timer has fired already, the message simply focuses again; Initialize clears the first
  // copy of the click.
  if (msg.Msg == EventName::OpenTavrendelBuildPopupComplete) FocusTarget();
}

void TutorialStatePage_Tavrendel_02::OnLeave() {
  StopWait();
  TutorialStatePage_TavrendelBlocked::OnLeave();
}

void TutorialStatePage_Tavrendel_02::FocusTarget() {
  StopWait();
  if (closed_) return;
  const TableTutorialData* row = CurrentTableTutorialData;
  UICutsceneFocus* focus = FindTutorialFocus();
  // OnPlay skipped the base play, so the reset it would have done happens here.
  if (focus) focus->Initialize();
  // Only an object row needs a marker. Other focus types go straight to unblocking, while an
  // object row without an overlay ends the run.
  if (row && row->focus_type == eTutorialFocusType::Object && (!focus || !focus->OnEnter(*row))) {
    Log::Warning("Tutorial " + row->Key + ": no marker is registered as \"" + row->focus_object_key +
                 "\"; the tutorial stops");
    OnClose();
    return;
  }
  // Last, so no tap gets through before the spotlight is in place. The failing path is unblocked
  // by OnClose.
  SetBlocked(false);
}

TutorialStatePage_Tavrendel_03::~TutorialStatePage_Tavrendel_03() { StopPoll(); }

void TutorialStatePage_Tavrendel_03::StopPoll() {
  if (pollTask_.valid()) Engine::Get().tasks().Stop(pollTask_);
  pollTask_ = {};
}

void TutorialStatePage_Tavrendel_03::OnPlay() {
  StopPoll();
  // A missing countdown marker ends the run here (the base closes it) before anything is blocked.
  BaseTutorialPageData::OnPlay();
  if (closed_) return;
  SetBlocked(true);
  if (UICutsceneFocus* focus = FindTutorialFocus(); focus && CurrentTableTutorialData) {
    // The finger is hidden and button copying turned off, as the player has nothing to press while
    // the build runs.
    focus->SetFingerActive(false);
    focus->IsCopyButtonEvent(false);
    // The base play drew the spot with the default margin of 50; entering again below redraws it
    // with this one. A target of 200 by 80 gets a spot of 300 by 180.
    focus->SetSpaceSize(kSpotMargin, kSpotMargin);
    focus->OnEnter(*CurrentTableTutorialData);
    focus->SetActive(true);
  }
  // Again repeats the first step each second while the build runs, so its end is noticed up to a
  // second late. A workshop that is missing or not upgrading passes after a single frame.
  pollTask_ = Engine::Get().tasks().Start(Routine{[] {
                                                    const BuildingData* workshop = TutorialArtifactWorkshop();
                                                    if (workshop && workshop->IsUpgrading())
                                                      return Wait::Seconds(kPollSeconds).Again();
                                                    return Wait::Frame();
                                                  },
                                                  [this] {
                                                    // The blocker goes before the page asks to move on,
                                                    // so the next page does not start behind it.
                                                    SetBlocked(false);
                                                    UIStateManager::Send(EventName::OnNextTutorialPage);
                                                    return Wait::Done();
                                                  }});
}

void TutorialStatePage_Tavrendel_03::OnLeave() {
  StopPoll();
  TutorialStatePage_TavrendelBlocked::OnLeave();
}

// ---------------------------------------------------------------- gift close

void TutorialStatePage_Tavrendel_04::OnPlay() {
  BaseTutorialPageData::OnPlay();
  if (closed_) return;
  // Needed even when the row carries no gift of its own, since the base unlocks closing only for a
  // gift row.
  UIStateManager::Send(EventName::SetLockClosePopup, false);
}

void TutorialStatePage_Tavrendel_04::OnEvent(EventMessage& msg) {
  BaseTutorialPageData::OnEvent(msg);
  // A gift row's close callback asks for the next page too; the run drops a second request that
  // arrives during its leave delay.
  if (msg.Msg == EventName::CloseRewardPopup) UIStateManager::Send(EventName::OnNextTutorialPage);
}

void TutorialStatePage_Tavrendel_04::OnLeave() {
  BaseTutorialPageData::OnLeave();
  // Locks closing again for the rows that follow.
  UIStateManager::Send(EventName::SetLockClosePopup, true);
}

}  // namespace qm
