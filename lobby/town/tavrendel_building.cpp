/*
 * Keeps one town building's widget in step with its BuildingData. OnEnter binds the data and
 * OnRefresh redraws it from nothing: everything is hidden first, then the building's state turns
 * parts back on. An upgrading building also joins its keyed countdown, whose ticks redraw the time
 * and whose end runs OnRefresh again. The castle and the plots let the base refresh run first and
 * then correct the picture and the fence, so that order must stay. TavrendelData may be null,
 * which stands for an empty plot.
 */
#include "lobby/town/tavrendel_building.h"

#include <string>

#include "app/localize_manager.h"
#include "data/building_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_town.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "foundation/time_span_text.h"
#include "lobby/town/building_timer.h"
#include "ui/short_texts.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {

namespace {

// The sprite of a row, or blank (logged once per building and level) when
// the building has no row for its level.
std::string LevelSprite(const BuildingData& building) {
  if (const TableTavrendelLevelData* row = building.TableLevelData()) return row->sprite_name;
  Log::WarnOnce("town.level." + building.Key + "." + std::to_string(building.level),
                "The building " + building.Key + " has no level row for level " + std::to_string(building.level) +
                    "; its picture stays blank");
  return {};
}

// May return null after the warning, so the caller has to check the row before reading it.
const TableTavrendelData* BuildingRow(const BuildingData& building) {
  const TableTavrendelData* row = building.TableTavredelData();
  if (!row)
    Log::WarnOnce("town.building." + building.Key,
                  "The building " + building.Key + " has no town row; its name and symbol stay blank");
  return row;
}

}  // namespace

// A slot that fails to read does not stop the others; the result is asked once, after the last
// one.
bool UIBaseTavrendelBuilding::LoadFields(const Fields& fields) {
  ReadSlot(fields, "GoName", GoName);
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "TextLevel", TextLevel);
  ReadSlot(fields, "GoTime", GoTime);
  ReadSlot(fields, "TextTime", TextTime);
  ReadSlot(fields, "ImageTimeFill", ImageTimeFill);
  ReadSlot(fields, "ImageBuilding", ImageBuilding);
  ReadSlot(fields, "AnimationBuiling", AnimationBuiling);
  ReadSlot(fields, "AnimationCompleteBuilding", AnimationCompleteBuilding);
  ReadSlot(fields, "EffectCompleteBuilding", EffectCompleteBuilding);
  ReadSlot(fields, "GoConstruction", GoConstruction);
  ReadSlot(fields, "NoticeIcon", NoticeIcon);
  ReadSlot(fields, "GoTouch", GoTouch);
  ReadSlot(fields, "ButtonBuilding", ButtonBuilding);
  return fields.ok();
}

void UIBaseTavrendelBuilding::Awake() {
  UIWidget::Awake();
  BindClick(ButtonBuilding, [this] { OnBuildingClick(); });
}

void UIBaseTavrendelBuilding::OnDestroy() { DetachTimer(); }

void UIBaseTavrendelBuilding::OnEnter(BuildingData* building) {
  ResolveSlotsOnce();
  // The old countdown must be left before the pointer changes, because DetachTimer finds the timer
  // through TavrendelData.
  if (building != TavrendelData) DetachTimer();
  TavrendelData = building;
  if (UINoticeIcon* notice = NoticeIcon.get()) notice->OnEnter(building ? building->NoticeIconType() : eNoticeIconType::None);
  OnRefresh();
}

void UIBaseTavrendelBuilding::OnExit() { DetachTimer(); }

// A building is sent along as the message's payload; an empty plot only answers with a toast.
void UIBaseTavrendelBuilding::OnBuildingClick() {
  if (TavrendelData) {
    UIStateManager::Send(EventName::OnTavrendelBuildingClick, TavrendelData);
    return;
  }
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(kEmptyPlotToast)));
}

// Clearing everything first means no look of an earlier state or building survives. With no
// building the method stops there, and an idle building's picture also stays hidden here: the
// subclasses show it.
void UIBaseTavrendelBuilding::OnRefresh() {
  GoName.SetActive(false);
  GoTime.SetActive(false);
  SetShown(ImageBuilding.get(), false);
  GoConstruction.SetActive(false);
  if (AnimationPlayer* loop = AnimationBuiling.get()) loop->OnStop();
  if (UiColorEffect* effect = EffectCompleteBuilding.get()) effect->SetFactor(0);
  if (UINoticeIcon* notice = NoticeIcon.get()) notice->OnRenewal(eNoticeMarkType::None);
  GoTouch.SetActive(false);
  BuildingData* b = TavrendelData;
  if (!b) return;

  if (UINoticeIcon* notice = NoticeIcon.get()) notice->OnRenewal(Data::Game().GetNoticeIconMark(b->NoticeIconType()));
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::TavrendelTab);
  const bool upgrading = b->IsUpgrading();
  const bool complete = b->IsUpgradeComplete();
  if (b->IsExist() && !upgrading) GoName.SetActive(true);
  if (upgrading) {
    SetShown(ImageBuilding.get(), false);
    GoConstruction.SetActive(true);
    if (AnimationPlayer* loop = AnimationBuiling.get()) loop->OnPlay();
  }
  // Comes after the upgrading branch so that completion wins when both flags are set: the picture
  // and name replace the construction site.
  if (complete) {
    SetShown(ImageBuilding.get(), true);
    GoConstruction.SetActive(false);
    GoName.SetActive(true);
    if (AnimationPlayer* done = AnimationCompleteBuilding.get()) done->OnPlay();
  }
  if (upgrading) {
    GoTime.SetActive(true);
    AttachTimer(*b);
  }
  if (qm::Image* picture = ImageBuilding.get()) picture->SetSprite(LevelSprite(*b));
  const TableTavrendelData* row = BuildingRow(*b);
  // Without a town row the text is only the level tag and a space.
  if (Label* name = TextName.get())
    name->SetText(ShortTexts::LevelTag(b->level) + " " + (row ? LocalizeManager::Localize(row->name_key) : std::string()));
}

void UIBaseTavrendelBuilding::AttachTimer(BuildingData& building) {
  // The refresh rate follows the time left: 45 seconds gives 2 frames, while exactly 60 gives 10
  // because the test is strict. It counts only if this call arms the timer; a countdown already
  // running keeps its own rate.
  const double left = building.GetLevelUpRemainTime().TotalSeconds();
  const int frames = left < kFastRefreshBelowSeconds ? kFastRefreshFrames : kRefreshFrames;
  // False means the countdown was already running and will not tick at once, so the time is drawn
  // here to avoid showing old text until the next tick. A newly armed one has already ticked.
  if (!JoinBuildingTimer(building, frames, TimerEvent::Of(this, &UIBaseTavrendelBuilding::OnTimerEvent),
                         TimerCallback::Of(this, &UIBaseTavrendelBuilding::OnTimerComplete)))
    DrawCountdown();
}

// Needs TavrendelData to still point at the building that was joined. The two actions are built
// again from the same object and methods, which is how the timer can tell them from those of other
// screens.
void UIBaseTavrendelBuilding::DetachTimer() {
  if (!TavrendelData) return;
  LeaveBuildingTimer(*TavrendelData, TimerEvent::Of(this, &UIBaseTavrendelBuilding::OnTimerEvent),
                     TimerCallback::Of(this, &UIBaseTavrendelBuilding::OnTimerComplete));
}

// The elapsed time is ignored; what is left is read from the building itself, so widgets and
// popups sharing the timer agree.
void UIBaseTavrendelBuilding::OnTimerEvent(double) { DrawCountdown(); }

void UIBaseTavrendelBuilding::DrawCountdown() {
  BuildingData* b = TavrendelData;
  if (!b) return;
  TimeSpan left = b->GetLevelUpRemainTime();
  // A tick can come just after the end. Without the clamp, -10 of 200 seconds would give a fill of
  // 1.05.
  if (left.Ticks < 0) left = TimeSpan(0);
  if (Label* time = TextTime.get())
    time->SetText(TimeSpanExtensions::ToStringColon(
        left, eTimeSpanFlag::Day | eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second));
  const double total = b->GetLevelUpTime().TotalSeconds();
  // The fill grows as time runs out: 50 of 200 seconds left gives 1 - 0.25 = 0.75. A step without
  // length counts as full, which also avoids dividing by zero.
  if (qm::Image* fill = ImageTimeFill.get()) fill->SetFillAmount(total > 0 ? float(1.0 - left.TotalSeconds() / total) : 1.f);
}

// OnRefresh is virtual, so the castle and the plots redraw their own parts too.
void UIBaseTavrendelBuilding::OnTimerComplete() { OnRefresh(); }

// ---------------------------------------------------------------- castle

void UITavrendelBuildingCastle::OnRefresh() {
  // The base pass leaves an idle castle's picture hidden, so it is shown again below, even for a
  // castle that does not exist yet. Only one that exists and is upgrading hides it.
  UIBaseTavrendelBuilding::OnRefresh();
  BuildingData* b = TavrendelData;
  if (!b) return;
  if (qm::Image* picture = ImageBuilding.get()) picture->SetSprite(LevelSprite(*b));
  SetShown(ImageBuilding.get(), true);
  if (b->IsExist()) SetShown(ImageBuilding.get(), !b->IsUpgrading());
}

// ---------------------------------------------------------------- plots

bool UITavrendelBuildingNormal::LoadFields(const Fields& fields) {
  // The plot's own slots are read before the base call, so the result the base returns is asked
  // after these reads as well.
  ReadSlot(fields, "ImageSymbol", ImageSymbol);
  ReadSlot(fields, "GoBuildable", GoBuildable);
  ReadSlot(fields, "ImageFence", ImageFence);
  return UIBaseTavrendelBuilding::LoadFields(fields);
}

void UITavrendelBuildingNormal::OnRefresh() {
  UIBaseTavrendelBuilding::OnRefresh();
  GoBuildable.SetActive(false);
  SetShown(ImageFence.get(), false);
  BuildingData* b = TavrendelData;
  if (!b) {
    // An empty plot shows the fence and the placeholder symbol, and nothing else from the base
    // pass.
    SetShown(ImageFence.get(), true);
    if (qm::Image* symbol = ImageSymbol.get()) symbol->SetSprite(kEmptySymbol);
    return;
  }
  // The row is read directly because the base pass has already logged a missing one.
  const TableTavrendelData* row = b->TableTavredelData();
  if (qm::Image* symbol = ImageSymbol.get()) symbol->SetSprite(row ? row->sprite_symbol : std::string());
  const bool upgrading = b->IsUpgrading(), complete = b->IsUpgradeComplete();
  if (b->IsExist()) {
    SetShown(ImageBuilding.get(), !upgrading);
    SetShown(ImageFence.get(), false);
  } else {
    SetShown(ImageFence.get(), true);
    // The buildable mark is for a plot not built yet whose building allows the step and has none
    // running or finished.
    GoBuildable.SetActive(b->IsUpgrade() && !upgrading && !complete);
    if (upgrading) SetShown(ImageFence.get(), false);
  }
  // Matters for a first build that has finished while IsExist is still false: the branch above put
  // the fence up, and it must not cover the completed picture.
  if (complete) SetShown(ImageFence.get(), false);
}

}  // namespace qm
