/*
 * Plays a tutorial as a walk over table rows. The run's OnEnter picks the first row, OnPlay builds
 * or reuses a page for it, and the page drives the overlay. Taps, timers and popup closes come
 * back as messages to the run's OnEvent; the ones that finish a page lead to OnLeave, which moves
 * the index and schedules the next OnPlay. Pages never touch the index: they ask to move on or to
 * abort by sending messages. The rows stay in the game data, and runs and pages only point at
 * them.
 */
#include "lobby/tutorial/tutorial_run.h"

#include "app/localize_manager.h"
#include "app/popup_callback.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/reward_data.h"
#include "data/table_progress.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "lobby/tutorial/tutorial_card_pages.h"
#include "lobby/tutorial/tutorial_town_pages.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "ui/tutorial_manager.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {

namespace {

TaskScheduler& Tasks() { return Engine::Get().tasks(); }

// Clearing the handle makes a second call do nothing, so OnLeave and a destructor may both stop
// the same task.
void StopTask(TaskHandle& task) {
  if (task.valid()) Tasks().Stop(task);
  task = {};
}

}  // namespace

// ---------------------------------------------------------------- page

BaseTutorialPageData::~BaseTutorialPageData() { StopTask(durationTaskHandle); }

void BaseTutorialPageData::OnEnter(const TableTutorialData* current, const TableTutorialData* prev) {
  CurrentTableTutorialData = current;
  PrevTableTutorialData = prev;
  // The default page object serves many rows, so the abort mark of an earlier play has to be reset
  // for each one.
  closed_ = false;
}

void BaseTutorialPageData::OnPlay() {
  StopTask(durationTaskHandle);
  const TableTutorialData* row = CurrentTableTutorialData;
  if (!row) return;
  UITutorialOverlay* view = FindTutorialOverlay();
  UICutsceneFocus* focus = view ? view->CutSceneFocus.Get() : nullptr;
  if (row->focus_type != eTutorialFocusType::None) {
    // Must come before the focus is entered: it drops the click copied for the previous row and
    // puts back the message a tap sends. Run later, it would wipe what OnEnter has just copied.
    if (focus) focus->Initialize();
    switch (row->focus_type) {
      case eTutorialFocusType::Location:
        if (focus) {
          // A plain location has no target to press, so both switches that Initialize turned on go
          // off before the spot is drawn. A tap then only sends the focus message.
          focus->SetFingerActive(false);
          focus->IsCopyButtonEvent(false);
          focus->OnFocusLocation(*row);
          focus->SetActive(true);
        }
        break;
      case eTutorialFocusType::Object: {
        // Without an overlay the marker is still looked up, so a row whose marker is missing stops
        // the run whether or not anything can be shown.
        const bool found = focus ? focus->OnEnter(*row) : TutorialManager::GetFocusObject(row->focus_object_key) != nullptr;
        if (!found) {
          Log::Warning("Tutorial " + row->Key + ": no marker is registered as \"" + row->focus_object_key +
                    "\"; the tutorial stops");
          OnClose();
          // Leaves before the talk, the gift and the timer, so an aborted page gives nothing and
          // has no timer to move the run on.
          return;
        }
        break;
      }
      case eTutorialFocusType::Drag:
        if (view && view->CutSceneFocusDrag.Get()) view->CutSceneFocusDrag->OnFocus(*row);
        break;
      default:
        break;
    }
    // A timed page moves on by its timer, not by a tap on the spotlight.
    if (row->duration > 0 && focus) focus->eventMessage.clear();
  }
  if (!row->script_key.empty() && view) {
    // "Top" anywhere in the key picks the upper box; any other key, an empty one included, picks
    // the lower.
    UICutsceneTalk* talk = (row->script_object_key.find("Top") != std::string::npos ? view->CutSceneTalkTop : view->CutSceneTalkBottom).Get();
    // True when a talk begins: on the first row, or after a row that had no talk text.
    const bool isEnter = !PrevTableTutorialData || PrevTableTutorialData->script_key.empty();
    if (talk) talk->OnEnter(*row, isEnter);
  }
  if (!row->system_script_key.empty() && view && view->CutSceneSystem.Get()) view->CutSceneSystem->OnEnter(*row);
  if (!row->gift_key.empty()) {
    // Closing is unlocked before the popup opens, because this page moves on through the popup's
    // close callback and would wait forever if it could not be closed.
    UIStateManager::Send(EventName::SetLockClosePopup, false);
    RewardData gift(row->gift_key, float(row->gift_amount), eRewardCondition::Arena);
    PopupCallback callback = PopupCallback().SetCloseCallback([] { UIStateManager::Send(EventName::OnNextTutorialPage); });
    UIStateManager::Send(EventName::OpenRewardPopup, std::move(gift), std::move(callback));
  }
  // A talk box waits the same duration too, but only after its text is written. With a duration of
  // 2 this timer fires 2 seconds after the play and normally comes first; OnLeave then stops the
  // talk's own wait. A duration of 0 starts no timer, and the page waits for a tap or a close.
  if (row->duration > 0)
    durationTaskHandle = Tasks().After(row->duration, [] { UIStateManager::Send(EventName::OnNextTutorialPage); });
}

void BaseTutorialPageData::OnLeave() {
  StopTask(durationTaskHandle);
  // Only the work inside the boxes stops here. They stay visible until the run hides the overlay a
  // moment later.
  if (UITutorialOverlay* view = FindTutorialOverlay()) {
    if (UICutsceneTalk* talk = view->CutSceneTalkTop.Get()) talk->StopTasks();
    if (UICutsceneTalk* talk = view->CutSceneTalkBottom.Get()) talk->StopTasks();
  }
}

void BaseTutorialPageData::OnClose() {
  // Set before the message goes out, so a derived OnPlay can test it right after the base call and
  // start nothing more.
  closed_ = true;
  UIStateManager::Send(EventName::OnCloseTutorial);
}

// ---------------------------------------------------------------- run

BaseTutorialStateData::BaseTutorialStateData() : DefaultPage(std::make_unique<BaseTutorialPageData>()) {}

// The leave routine captures this run, so it must not outlive it.
BaseTutorialStateData::~BaseTutorialStateData() { StopTask(leaveTaskHandle); }

// Read afresh on each call and indexed by Index, so the list must keep its order and length while
// a run is under way.
const std::vector<const TableTutorialData*>& BaseTutorialStateData::Rows() const {
  return Data::Game().CurrenTableTutorialDataList;
}

void BaseTutorialStateData::OnEnter() {
  Index = 0;
  // With an empty list the row is null: the default page then shows nothing, and the first message
  // that finishes a page completes the run.
  CurrentTableTutorialData = Rows().empty() ? nullptr : Rows().front();
  PrevTableTutorialData = nullptr;
}

void BaseTutorialStateData::OnPlay() {
  std::unique_ptr<BaseTutorialPageData> page = CurrentTableTutorialData ? CreatePage(*CurrentTableTutorialData) : nullptr;
  // Replacing the old special page destroys it here, so whatever its destructor releases, such as
  // the screen blocker, is released before the new page plays.
  specialPage_ = std::move(page);
  CurPage = specialPage_ ? specialPage_.get() : DefaultPage.get();
  CurPage->OnEnter(CurrentTableTutorialData, PrevTableTutorialData);
  CurPage->OnPlay();
}

void BaseTutorialStateData::OnEvent(EventMessage& msg) {
  // These three messages are used up by the run; a page's own OnEvent never sees them.
  if (msg.Msg == EventName::OnNextTutorialPage || msg.Msg == EventName::OnTalkComplete ||
      msg.Msg == EventName::OnFocusComplete) {
    OnLeave();
    return;
  }
  if (CurPage) CurPage->OnEvent(msg);
}

void BaseTutorialStateData::OnLeave() {
  // Several sources can finish the same page, such as a tap and a timer. Whatever arrives during
  // the leave delay is dropped, otherwise one page would be skipped.
  if (leaveTaskHandle.valid() && Tasks().IsRunning(leaveTaskHandle)) return;
  // Logged before the index moves, while the current row is still the one being left.
  SendLogEvent();
  if (CurPage) CurPage->OnLeave();
  ++Index;
  const auto& rows = Rows();
  // With three rows, leaving the first makes Index 1, so rows 1 and 0 become current and previous.
  // Leaving the last makes it 3, which completes the run with the last row still current.
  if (Index >= int(rows.size())) {
    OnComplete();
    return;
  }
  CurrentTableTutorialData = rows[size_t(Index)];
  PrevTableTutorialData = rows[size_t(Index) - 1];
  CorLeaveDelay();
}

void BaseTutorialStateData::CorLeaveDelay() {
  // Three steps: the short delay, then hiding the overlay and any extra wait for the coming page,
  // then its play. The old page's visuals are thus gone before the new page draws.
  leaveTaskHandle = Tasks().Start(Routine{[] { return Wait::Seconds(kLeaveDelay); },
                                          [this] {
                                            if (UITutorialOverlay* view = FindTutorialOverlay()) view->OnExit();
                                            const float delay = PageDelay();
                                            return delay > 0 ? Wait::Seconds(delay) : Wait::Next();
                                          },
                                          [this] {
                                            OnPlay();
                                            return Wait::Done();
                                          }});
}

void BaseTutorialStateData::OnClose() {
  if (UITutorialOverlay* view = FindTutorialOverlay()) view->OnExit();
}

void BaseTutorialStateData::OnComplete() {
  // The overlay is hidden before listeners hear that the tutorial is over.
  OnClose();
  UIStateManager::Send(EventName::OnTutorialComplete);
}

void BaseTutorialStateData::SendLogEvent() {
  if (!CurrentTableTutorialData || CurrentTableTutorialData->log_key.empty()) return;
  // The record is owned here and is freed when this call returns.
  std::unique_ptr<LogData> record = LogData::Create(CurrentTableTutorialData->log_key);
  LogManager::SendEvent(record.get());
}

float TutorialStateData_CardUpgrade::PageDelay() {
  // OnLeave has already moved to the coming row, so this tests the page about to play. Page 6
  // starts 0.05 + 0.3 = 0.35 seconds after page 5 is left.
  return CurrentTableTutorialData && CurrentTableTutorialData->page_num == 6 ? kPageSixDelay : 0;
}

void TutorialStateData_CardUpgrade::OnComplete() {
  // The base goes first, so the completion is announced before the check for a next tutorial is
  // requested.
  BaseTutorialStateData::OnComplete();
  UIStateManager::Send(EventName::OnCheckTutorial);
}

std::unique_ptr<BaseTutorialPageData> TutorialStateData_CardUpgrade::CreatePage(const TableTutorialData& row) {
  // The number is a key of its own and does not match the class suffix: 1 gives page 04, 2 gives
  // 07 and 3 gives 08.
  switch (row.exception_num) {
    case 1: return std::make_unique<TutorialStatePage_CardUpgrade_04>();
    case 2: return std::make_unique<TutorialStatePage_CardUpgrade_07>();
    case 3: return std::make_unique<TutorialStatePage_CardUpgrade_08>();
    default: return nullptr;
  }
}

std::unique_ptr<BaseTutorialPageData> TutorialStateData_ChallengePvP::CreatePage(const TableTutorialData& row) {
  switch (row.exception_num) {
    case 1: return std::make_unique<TutorialStatePage_ChallengePvP_01>();
    case 2: return std::make_unique<TutorialStatePage_ChallengePvP_02>();
    default: return nullptr;
  }
}

void TutorialStateData_ChallengePvP::OnComplete() {
  BaseTutorialStateData::OnComplete();
  UIStateManager::Send(EventName::OnCheckTutorial);
  // Sent last, after both the completion and the check for another tutorial.
  UIStateManager::Send(EventName::OpenNickNamePopup);
}

void TutorialStateData_Tavrendel::OnComplete() {
  BaseTutorialStateData::OnComplete();
  UIStateManager::Send(EventName::OnCheckTutorial);
}

std::unique_ptr<BaseTutorialPageData> TutorialStateData_Tavrendel::CreatePage(const TableTutorialData& row) {
  if (row.page_num == 1) return std::make_unique<TutorialStatePage_Tavrendel_First>();
  switch (row.exception_num) {
    case 1: return std::make_unique<TutorialStatePage_Tavrendel_01>();
    case 2: return std::make_unique<TutorialStatePage_Tavrendel_02>();
    case 3: return std::make_unique<TutorialStatePage_Tavrendel_03>();
    case 4: return std::make_unique<TutorialStatePage_Tavrendel_04>();
    case 5: return std::make_unique<TutorialStatePage_Tavrendel_05>();
    default: return nullptr;
  }
}

std::unique_ptr<BaseTutorialPageData> TutorialStateData_GuideQuestStart::CreatePage(const TableTutorialData& row) {
  if (row.exception_num == 1) return std::make_unique<TutorialStateGuideQuestStart_01>();
  return nullptr;
}

std::unique_ptr<BaseTutorialPageData> TutorialStateData_GuideQuestFinish::CreatePage(const TableTutorialData& row) {
  if (row.exception_num == 1) return std::make_unique<TutorialStateGuideQuestFinish_01>();
  return nullptr;
}

// ---------------------------------------------------------------- guide quest pages

void TutorialStateGuideQuestStart_01::OnPlay() {
  BaseTutorialPageData::OnPlay();
  // An aborted page must not change the guide quest, so the data is touched only once the base
  // play has gone through.
  if (closed_) return;
  Data::Game().OnGuide();
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

void TutorialStateGuideQuestFinish_01::OnLeave() {
  BaseTutorialPageData::OnLeave();
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(kToast)));
}

}  // namespace qm
