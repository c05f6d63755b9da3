/*
 * Runs three PvP popups: the timed choice of an artifact, the reveal of both sides' artifacts, and
 * the countdown for a player who left. The choice draws its offer and the enemy's artifact on
 * entry; confirming or running out of time sends an event on which the state writes both into the
 * players' battle data, where the reveal reads them. The countdown ends in the failed-stage event
 * unless the player resumes. Each popup holds IsPossibleClose false until its own ending sets it
 * and sends ClosePopup, and in the choice and the countdown the flag also keeps that ending from
 * running twice.
 */
#include "battle/flow/ui/ui_pvp_artifact_popup.h"

#include <algorithm>
#include <cmath>

#include "app/event_state_manager.h"
#include "app/game_state_manager.h"
#include "app/localize_manager.h"
#include "app/timer_manager.h"
#include "battle/flow/player_pvp_user_data.h"
#include "battle/flow/ui/ui_button_binding.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_collection.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "foundation/collection_extensions.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "foundation/util_chance.h"
#include "ui/short_texts.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_artifact.h"

namespace qm {
namespace {

// A null artifact and one without a table row both count as not PvP.
bool IsPvPArtifact(const ArtifactData* artifact) {
  const TableRuneData* row = artifact ? artifact->TableRuneData() : nullptr;
  return row && row->is_pvp;
}

// An artifact widget showing a battle's artifact: no timer, no level, no taps.
void ShowBattleArtifact(UIArtifact* widget, ArtifactData* artifact) {
  if (!widget) return;
  widget->SetTimerActive(false);
  // The artifact is null when a side has no battle data or no artifact. The level and tap switches
  // follow this call so that they have the last word over what entering the widget sets.
  widget->OnEnter(artifact);
  widget->SetLevelActive(false);
  widget->SetClickEnable(false);
}

// Runs `action` after `seconds` of game time while `owner` lives.
void AfterGameTime(GameObject& owner, double seconds, std::function<void()> action) {
  // The time segment is left at its default, unlike the unscaled task of the empty choice, so
  // these waits follow game time.
  TaskOptions options;
  options.owner = &owner;
  Engine::Get().tasks().After(seconds, std::move(action), options);
}

}  // namespace

// --- the choice ---

void UIGamePvPArtifactSelectPopupModel::OnEnter(PopupCallback callback) {
  IsPossibleClose = false;
  SelectArfifact = nullptr;
  PopupModel::OnEnter(std::move(callback));
  // The list holds bare pointers, some of them into copies_, so the two are cleared together and
  // no pointer outlives its copy.
  MineArtifactDataList.clear();
  copies_.clear();
  EnemyArtifactData = nullptr;
  std::vector<ArtifactData*> pvp;
  for (const auto& artifact : Data::User().artifactDataList)
    if (IsPvPArtifact(artifact.get())) pvp.push_back(artifact.get());
  // Fewer PvP rows than three offer those that exist; none offers nothing.
  std::vector<ArtifactData*> offer = pvp;
  // Shuffling a second list and keeping its first entries draws without repeats, and leaves pvp
  // whole for the enemy's draw below.
  ListExtensions::Shuffle(RandomStream::Battle, offer);
  if (offer.size() > size_t(OfferCount)) offer.resize(OfferCount);
  for (ArtifactData* artifact : offer) {
    // An artifact owned at OfferLevel or above is offered as it is. A weaker or missing one is
    // lent as a copy at OfferLevel, so the profile stays unchanged. If OfferLevel were 5, an owned
    // level 7 would be offered at 7, and a level 2 at 5.
    if (artifact->isExist && artifact->level >= OfferLevel) {
      MineArtifactDataList.push_back(artifact);
      continue;
    }
    auto copy = std::make_unique<ArtifactData>(artifact->Key);
    copy->isExist = true;
    copy->level = OfferLevel;
    // The pointer stays good after the move: only the unique_ptr moves, not the object it owns,
    // even when copies_ grows.
    MineArtifactDataList.push_back(copy.get());
    copies_.push_back(std::move(copy));
  }
  // The first offer is picked from the start, so running out of time without a tap still gives an
  // artifact.
  SelectArfifact = MineArtifactDataList.empty() ? nullptr : MineArtifactDataList.front();
  // Drawn from the whole list, so the enemy can get an artifact that is also on offer.
  if (!pvp.empty()) EnemyArtifactData = ListExtensions::Random(RandomStream::Battle, pvp);
}

bool UIGamePvPArtifactSelectPopupView::LoadFields(const Fields& fields) {
  paths_[0] = fields.String("TextSelectAbility");
  paths_[1] = fields.String("TextTimer");
  paths_[2] = fields.String("ImageProgress");
  paths_[3] = fields.String("ButtonConfirm");
  artifactPaths_ = fields.StringList("Artifacts");
  return UIBasePopupView<UIGamePvPArtifactSelectPopupModel>::LoadFields(fields);
}

void UIGamePvPArtifactSelectPopupView::Awake() {
  UIBasePopupView<UIGamePvPArtifactSelectPopupModel>::Awake();
  TextSelectAbility = BindPath<Label>(*this, paths_[0], "TextSelectAbility");
  TextTimer = BindPath<Label>(*this, paths_[1], "TextTimer");
  ImageProgress = BindPath<Image>(*this, paths_[2], "ImageProgress");
  BindClick(*this, paths_[3], "ButtonConfirm", [this] { OnConfirmClick(); });
  Artifacts.clear();
  for (const std::string& path : artifactPaths_) Artifacts.push_back(BindPath<UIArtifact>(*this, path, "Artifacts"));
}

void UIGamePvPArtifactSelectPopupView::OnEnter(UIGamePvPArtifactSelectPopupModel& model) {
  UIBasePopupView<UIGamePvPArtifactSelectPopupModel>::OnEnter(model);
  OnRefresh();
  if (model.MineArtifactDataList.empty()) {
    // No PvP artifact in the tables: the battle starts without artifacts,
    // the next frame, once the popup stands on its chain to be closed.
    TaskOptions options;
    // Unscaled, so the popup still closes when game time stands still.
    options.segment = TaskSegment::Unscaled;
    options.owner = &gameObject();
    Ref<UIGamePvPArtifactSelectPopupView> self(this);
    Engine::Get().tasks().After(0, [self] {
      if (auto* view = self.Get()) view->OnForceSelect();
    }, options);
    // No timer is set on this path, as the task above already ends the choice.
    return;
  }
  TimerRealtime& timer =
      TimerManager::Instance().SetTimerRealtime(keyArtifactSelectTimer, UtilTime::Now(), ChoiceSeconds, 1);
  timer.AddEvent(TimerEvent::Of(this, &UIGamePvPArtifactSelectPopupView::OnTimer));
  timer.SetComplete(TimerCallback::Of(this, &UIGamePvPArtifactSelectPopupView::OnForceSelect));
  // Built last, with the tick and the end both attached, so that neither can come without its
  // handler.
  timer.OnBuild();
}

void UIGamePvPArtifactSelectPopupView::OnTimer(double elapsed) {
  // The text drops the fraction of the elapsed time while the bar keeps it. If ChoiceSeconds were
  // 10, then 2.7 s in the text would show 8 and the bar would be 0.73 full.
  if (Label* text = TextTimer.Get()) text->SetText(ShortTexts::Seconds(int(ChoiceSeconds - std::trunc(elapsed))));
  if (Image* bar = ImageProgress.Get()) bar->SetFillAmount(float((ChoiceSeconds - elapsed) / ChoiceSeconds));
}

void UIGamePvPArtifactSelectPopupView::OnExit() {
  UIBasePopupView<UIGamePvPArtifactSelectPopupModel>::OnExit();
  // The manager holds the timer by its key and its handlers point at this view, so it must not run
  // on after the popup is left.
  TimerManager::Instance().StopTimer(keyArtifactSelectTimer);
}

void UIGamePvPArtifactSelectPopupView::OnRefresh() {
  if (!Model) return;
  ArtifactData* pick = Model->SelectArfifact;
  const TableRuneData* row = pick ? pick->TableRuneData() : nullptr;
  if (Label* text = TextSelectAbility.Get())
    text->SetText(row ? Format(LocalizeManager::Localize(row->desc_key), pick->GetAbilityText()) : std::string());
  const std::vector<ArtifactData*>& offer = Model->MineArtifactDataList;
  for (size_t i = 0; i < Artifacts.size(); ++i) {
    UIArtifact* widget = Artifacts[i].Get();
    if (!widget) continue;
    // Widgets beyond the offer are switched off: with two artifacts and three widgets, the third
    // is hidden.
    widget->gameObject().SetActive(i < offer.size());
    if (i >= offer.size()) continue;
    widget->SetTimerActive(false);
    // A tap on the widget comes back as this event, which the state's OnEvent turns into the new
    // pick.
    widget->SetSelectEventName(std::string(EventName::OnArtifactSelect));
    widget->OnEnter(offer[i]);
    // Comparing pointers is enough, because the pick is taken from this same list, lent copies
    // included.
    widget->OnSelectOutlineActive(offer[i] == pick);
  }
}

void UIGamePvPArtifactSelectPopupView::OnConfirmClick() {
  // The button needs a pick. The timer and the empty offer call OnForceSelect directly, which ends
  // the choice even without one.
  if (Model && Model->SelectArfifact) OnForceSelect();
}

void UIGamePvPArtifactSelectPopupView::OnForceSelect() {
  if (!Model || Model->IsPossibleClose) return;  // ended already
  Model->IsPossibleClose = true;
  // The state stores the artifacts when it gets this event, so it is sent before the popup is told
  // to close.
  EventStateManager::Send(EventName::OnPvPArtifactSelect);
  UIStateManager::Send(EventName::ClosePopup);
}

void UIGamePvPArtifactSelectPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIGamePvPArtifactSelectPopupModel, UIGamePvPArtifactSelectPopupView>::OnEvent(msg);
  if (!Model) return;
  // The parameter's type is checked before the cast, so an event that carries anything else is
  // ignored.
  if (msg.Msg == EventName::OnArtifactSelect && IsType<UIArtifact*>(msg.InParams)) {
    UIArtifact* widget = Cast<UIArtifact*>(msg.InParams)->item1;
    ArtifactData* picked = widget ? widget->ArtifactData() : nullptr;
    const auto& offer = Model->MineArtifactDataList;
    // Only an offered artifact can be the pick.
    if (picked && std::find(offer.begin(), offer.end(), picked) != offer.end()) Model->SelectArfifact = picked;
    // The view is redrawn even when the tapped artifact was refused, which puts the outline back
    // on the current pick.
    if (UIGamePvPArtifactSelectPopupView* view = View()) view->OnRefresh();
  } else if (msg.Msg == EventName::OnPvPArtifactSelect) {
    if (!Model->SelectArfifact && !Model->MineArtifactDataList.empty()) Model->SelectArfifact = Model->MineArtifactDataList.front();
    GameData& game = Data::Game();
    // The cast gives null for missing data as well as for another type, and that side is then left
    // without a new artifact.
    auto* mine = dynamic_cast<PlayerPvPUserData*>(game.PVPUserMineData.get());
    auto* enemy = dynamic_cast<PlayerPvPUserData*>(game.PVPUserEnemyData.get());
    if (mine && Model->SelectArfifact) mine->SetArtifact(*Model->SelectArfifact);
    if (enemy && Model->EnemyArtifactData) enemy->SetArtifact(*Model->EnemyArtifactData);
    // Sent after both sides are written, so the castles update from the new artifacts.
    GameStateManager::Send(EventName::OnUpdateCastleActorArtifact);
  }
}

// --- the reveal ---

void UIGamePvPArtifactSelectAfterPopupModel::OnEnter(float timeSec, PopupCallback callback) {
  IsPossibleClose = false;
  PopupModel::OnEnter(std::move(callback));
  const bool wait = Util::IsProbability01(RandomStream::Battle, 0.5f);
  // The enemy's pick is held back about half the time, and only when more than 1 s is given. The
  // wait is then between 1 s and the smaller of timeSec and 3: for 2 s given it is 1 to 2, for 8 s
  // it is 1 to 3. In the other cases it is 0, and the reveal is immediate.
  waitSec = timeSec > 1 && wait ? Engine::Get().random(RandomStream::Battle).Range(1.0f, std::min(timeSec, 3.0f)) : 0;
}

void UIGamePvPArtifactSelectAfterPopupState::OnEnterModel() {
  UIPopupSubState<UIGamePvPArtifactSelectAfterPopupModel, UIGamePvPArtifactSelectAfterPopupView>::OnEnterModel();
  using Request = EventParam<EventItem<float>, EventItem<PopupCallback>>;
  // Missing or different parameters count as 0 seconds, so both artifacts show without a wait.
  if (auto* request = dynamic_cast<const Request*>(StateParams.get())) Model->OnEnter(request->item1, request->item2);
  else Model->OnEnter(0.0f, PopupCallback());
}

bool UIGamePvPArtifactSelectAfterPopupView::LoadFields(const Fields& fields) {
  const char* names[4] = {"ArtifactMine", "ArtifactEnemy", "GoEnemyQuestion", "GoDesc"};
  // The order of the names is the order in which Awake reads paths_.
  for (int i = 0; i < 4; ++i) paths_[i] = fields.String(names[i]);
  return UIBasePopupView<UIGamePvPArtifactSelectAfterPopupModel>::LoadFields(fields);
}

void UIGamePvPArtifactSelectAfterPopupView::Awake() {
  UIBasePopupView<UIGamePvPArtifactSelectAfterPopupModel>::Awake();
  ArtifactMine = BindPath<UIArtifact>(*this, paths_[0], "ArtifactMine");
  ArtifactEnemy = BindPath<UIArtifact>(*this, paths_[1], "ArtifactEnemy");
  GoEnemyQuestion = BindPath<Transform>(*this, paths_[2], "GoEnemyQuestion");
  GoDesc = BindPath<Transform>(*this, paths_[3], "GoDesc");
}

void UIGamePvPArtifactSelectAfterPopupView::OnEnter(UIGamePvPArtifactSelectAfterPopupModel& model) {
  UIBasePopupView<UIGamePvPArtifactSelectAfterPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIGamePvPArtifactSelectAfterPopupView::OnRefresh() {
  if (!Model) return;
  SetShown(GoEnemyQuestion, false);
  SetShown(ArtifactEnemy, false);
  GameData& game = Data::Game();
  auto* mine = dynamic_cast<PlayerPvPUserData*>(game.PVPUserMineData.get());
  auto* enemy = dynamic_cast<PlayerPvPUserData*>(game.PVPUserEnemyData.get());
  ShowBattleArtifact(ArtifactMine.Get(), mine ? mine->artifactData.get() : nullptr);
  ShowBattleArtifact(ArtifactEnemy.Get(), enemy ? enemy->artifactData.get() : nullptr);
  // Hidden once more after the widget was filled, so the enemy's artifact stays secret until
  // OnComplete whatever entering the widget did.
  SetShown(ArtifactEnemy, false);
  // Without a wait the reveal happens within this call, and the question mark never shows.
  if (Model->waitSec <= 0) {
    OnComplete();
    return;
  }
  SetShown(GoEnemyQuestion, true);
  SetShown(GoDesc, true);
  Ref<UIGamePvPArtifactSelectAfterPopupView> self(this);
  AfterGameTime(gameObject(), Model->waitSec, [self] {
    if (auto* view = self.Get()) view->OnComplete();
  });
}

void UIGamePvPArtifactSelectAfterPopupView::OnComplete() {
  SetShown(GoEnemyQuestion, false);
  SetShown(ArtifactEnemy, true);
  SetShown(GoDesc, false);
  Ref<UIGamePvPArtifactSelectAfterPopupView> self(this);
  // Both artifacts stay in view for one more second of game time before the popup closes itself.
  AfterGameTime(gameObject(), 1, [self] {
    UIGamePvPArtifactSelectAfterPopupView* view = self.Get();
    if (!view || !view->Model) return;
    view->Model->IsPossibleClose = true;
    UIStateManager::Send(EventName::ClosePopup);
  });
}

// --- the waiting popup ---

void UIPvPWaitngForPlayerPopupModel::OnEnter(DateTime focusOutTime, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  StartTime = UtilTime::Now();
  // The absence is measured on the device clock, the same one the state uses when it has no
  // focus-out time. StartTime is taken from UtilTime::Now for the timer, and the two are never
  // subtracted from each other.
  const DateTime deviceNow = DateTime::FromUnixMilliseconds(Engine::Get().device().clock.UnixMilliseconds());
  // Time already spent away comes off the allowance and the rest stops at 0: if the allowance were
  // 30 s, 12 s away would leave 18, and 40 s away would leave none.
  Duration = float(std::max(0.0, Allowance - (deviceNow - focusOutTime).TotalSeconds()));
  IsPossibleClose = false;
}

void UIPvPWaitngForPlayerPopupState::OnEnterModel() {
  UIPopupSubState<UIPvPWaitngForPlayerPopupModel, UIPvPWaitngForPlayerPopupView>::OnEnterModel();
  // Without a focus-out time the absence starts now, which gives nearly the whole allowance.
  if (IsType<DateTime>(StateParams)) Model->OnEnter(Cast<DateTime>(StateParams)->item1, PopupCallback());
  else Model->OnEnter(DateTime::FromUnixMilliseconds(Engine::Get().device().clock.UnixMilliseconds()), PopupCallback());
}

void UIPvPWaitngForPlayerPopupState::SetOpen(ParamSet) {
  // The popup's own parameters: the allowance counts from the first absence.
  OnEnterModel();
  // The view is entered again so that its timer is rebuilt from the duration just worked out.
  if (UIPvPWaitngForPlayerPopupView* view = View()) view->OnEnter(*Model);
}

void UIPvPWaitngForPlayerPopupState::OnEnter() {
  UIPopupSubState<UIPvPWaitngForPlayerPopupModel, UIPvPWaitngForPlayerPopupView>::OnEnter();
  // Matched by the Exit in OnExit. SetOpen refreshes the model and the view without coming through
  // here, so opening the popup again does not freeze the battle twice.
  BattleFreeze::Enter();
}

void UIPvPWaitngForPlayerPopupState::OnExit() {
  UIPopupSubState<UIPvPWaitngForPlayerPopupModel, UIPvPWaitngForPlayerPopupView>::OnExit();
  BattleFreeze::Exit();
}

bool UIPvPWaitngForPlayerPopupView::LoadFields(const Fields& fields) {
  paths_[0] = fields.String("TextDesc");
  paths_[1] = fields.String("ButtonResume");
  return UIBasePopupView<UIPvPWaitngForPlayerPopupModel>::LoadFields(fields);
}

void UIPvPWaitngForPlayerPopupView::Awake() {
  UIBasePopupView<UIPvPWaitngForPlayerPopupModel>::Awake();
  TextDesc = BindPath<Label>(*this, paths_[0], "TextDesc");
  BindClick(*this, paths_[1], "ButtonResume", [this] { OnResumeClick(); });
}

void UIPvPWaitngForPlayerPopupView::OnEnter(UIPvPWaitngForPlayerPopupModel& model) {
  UIBasePopupView<UIPvPWaitngForPlayerPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIPvPWaitngForPlayerPopupView::OnRefresh() {
  if (!Model) return;
  TimerManager& timers = TimerManager::Instance();
  // The old timer goes before a new one is set under the same key. The new one starts from the
  // model's StartTime, so a refresh continues the countdown and does not restart it.
  timers.StopTimer(TimerKey);
  TimerRealtime& timer = timers.SetTimerRealtime(TimerKey, Model->StartTime, double(Model->Duration), 10);
  Ref<Label> text = TextDesc;
  const float duration = Model->Duration;
  // The tick holds the label's Ref and a copy of the duration, not the view. Rounding up shows 5
  // while 4.2 s are left, and 0 only once the time is over.
  timer.AddEvent(TimerEvent([text, duration](double elapsed) {
    if (Label* label = text.Get())
      label->SetText(Format(LocalizeManager::Localize("Localize_Common_325"), int(std::ceil(duration - elapsed))));
  }));
  timer.SetComplete(TimerCallback::Of(this, &UIPvPWaitngForPlayerPopupView::Complete));
  timer.OnBuild();
}

void UIPvPWaitngForPlayerPopupView::OnExit() {
  UIBasePopupView<UIPvPWaitngForPlayerPopupModel>::OnExit();
  TimerManager::Instance().StopTimer(TimerKey);
}

void UIPvPWaitngForPlayerPopupView::Complete() {
  // Resuming and running out can both arrive; whichever comes first sets the flag, and the other
  // then does nothing.
  if (!Model || Model->IsPossibleClose) return;
  Model->IsPossibleClose = true;
  UIStateManager::Send(EventName::ClosePopup);
  // Running out ends the battle by the same event as a surrender. Resuming does not send it, so
  // the battle goes on once OnExit lifts the freeze.
  EventStateManager::Send(EventName::OnPauseFailedStage);
}

void UIPvPWaitngForPlayerPopupView::OnResumeClick() {
  if (!Model || Model->IsPossibleClose) return;
  Model->IsPossibleClose = true;
  UIStateManager::Send(EventName::ClosePopup);
}

}  // namespace qm
