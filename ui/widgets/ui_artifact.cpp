#include "ui/widgets/ui_artifact.h"

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "app/timer_manager.h"
#include "data/artifact_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_collection.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "ui/short_texts.h"
#include "ui/ui_state_manager.h"

namespace qm {

// --- UIBaseArtifact

BaseCardData* UIBaseArtifact::GetBaseCardData() const { return artifactData; }

void UIBaseArtifact::OnEnter(BaseCardData* record) {
  artifactData = dynamic_cast<qm::ArtifactData*>(record);
  if (!ShowForRecord(artifactData)) return;
  TableRuneData = TableData::GetTableRuneData(artifactData->Key);
  OnRefresh();
  OnRefreshExist();
}

void UIBaseArtifact::OnRefresh() {
  IUICard::OnRefresh();
  if (!artifactData) return;
  if (!TableRuneData) {
    DrawBlank("Rune", artifactData->Key);
    return;
  }
  if (qm::Image* icon = ImageIcon.get()) icon->SetSprite(TableRuneData->sprite_name);
  if (qm::Image* bg = ImageBg.get()) bg->SetSprite("Img_Artifact_Frame");
}

// --- UIArtifact

void UIArtifact::OnEnter(BaseCardData* record) {
  // A widget re-entered with another artifact must not keep refreshing on the old one's timer.
  Unhook();
  UIBaseArtifact::OnEnter(record);
  eventName = std::string(kDefaultEvent);
}

std::string UIArtifact::TimerText(TimeSpan remain) {
  // An upgrade of a day or more names its days ("1 Day 01:30:00"), so a long
  // wait never reads as a short one.
  const int mask = remain >= TimeSpan::FromHours(1) ? eTimeSpanFlag::Day | eTimeSpanFlag::Hour | eTimeSpanFlag::Minute |
                                                          eTimeSpanFlag::Second
                                                    : eTimeSpanFlag::Minute | eTimeSpanFlag::Second;
  return TimeSpanExtensions::ToStringColon(remain, mask);
}

void UIArtifact::OnTimerEvent(double) {
  if (!artifactData) return;
  if (Label* timer = TextTimer.get()) timer->SetText(TimerText(Data::User().GetArtifactUpgradeRemainTime(artifactData)));
}

void UIArtifact::Unhook() {
  if (hookedKey_.empty()) return;
  if (Timer* timer = TimerManager::Instance().GetTimer(hookedKey_))
    timer->RemoveEvent(TimerEvent::Of(this, &UIArtifact::OnTimerEvent));
  hookedKey_.clear();
}

void UIArtifact::OnRefreshExist() {
  if (!artifactData) return;
  const bool owned = IsOwned();
  GoLockFrame.SetActive(artifactData->IsLock() && isLockActive);
  GoLevel.SetActive(true);
  GoTimerFrame.SetActive(false);
  if (owned) {
    SetLockText("");
    if (Label* level = TextLevel.get())
      level->SetText(artifactData->IsMaxLevel() ? ShortTexts::LevelMax() : ShortTexts::LevelTagSpaced(artifactData->level));
    UserData& user = Data::User();
    if (isTimerActive && user.IsArtifactUpgrade(*artifactData) &&
        user.GetArtifactUpgradeRemainTime(artifactData) >= TimeSpan()) {
      GoTimerFrame.SetActive(true);
      GoLevel.SetActive(false);
      OnTimerEvent(0);
      Unhook();
      TimerEvent refresh = TimerEvent::Of(this, &UIArtifact::OnTimerEvent);
      TimerManager& timers = TimerManager::Instance();
      if (Timer* timer = timers.GetTimer(artifactData->Key)) {
        timer->AddEvent(refresh);
      } else {
        TimerRealtime& made = timers.SetTimerRealtime(artifactData->Key, UtilTime::Now(),
                                                      user.GetArtifactUpgradeRemainTime(artifactData), 10);
        made.AddEvent(refresh);
        made.SetComplete(TimerCallback([] { UIStateManager::Send("OnArtifactReflash"); }));
        made.OnBuild();
      }
      hookedKey_ = artifactData->Key;
    }
  } else {
    if (artifactData->IsBuildLock() && TableRuneData)
      SetLockText(Format(LocalizeManager::Localize("Localize_Common_224"), TableRuneData->unlock_artifact_level));
    else
      SetLockText(Format(LocalizeManager::Localize("Localize_Common_32")));
    if (Label* level = TextLevel.get()) level->SetText("");
  }
  const bool legend = owned && TableRuneData && TableRuneData->grade_type == eGradeType::Legend;
  GoLegendBG.SetActive(legend);
  GoLegendFrame.SetActive(legend);
  GoSelectOutline.SetActive(false);
}

void UIArtifact::OnFrameClick() {
  if (!isClickEnable) return;
  if (artifactData && artifactData->markType != eNoticeMarkType::None) {
    artifactData->markType = eNoticeMarkType::None;
    OnRefresh();
    GameData::RenewalNotice(eNoticeIconType::RuneTab);
  }
  UIStateManager::Send(eventName, this);
}

void UIArtifact::OnDisable() { Unhook(); }
void UIArtifact::OnDestroy() { Unhook(); }

bool UIArtifact::LoadFields(const Fields& fields) {
  ReadSlot(fields, "GoLegendBG", GoLegendBG);
  ReadSlot(fields, "GoLegendFrame", GoLegendFrame);
  ReadSlot(fields, "TextLevel", TextLevel);
  ReadSlot(fields, "GoTimerFrame", GoTimerFrame);
  ReadSlot(fields, "TextTimer", TextTimer);
  ReadSlot(fields, "GoLevel", GoLevel);
  ReadSlot(fields, "GoSelectOutline", GoSelectOutline);
  isTimerActive = fields.Bool("isTimerActive", isTimerActive);
  return IUICard::LoadFields(fields);
}

}  // namespace qm
