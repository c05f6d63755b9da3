/*
 * Draws the cells of the artifact workshop from the profile and turns their buttons into upgrade
 * requests. A row cell maps its row number onto a stretch of the profile's artifact list, the
 * upgrade cell follows whatever artifact the workshop model holds in SlotData, and the header
 * reads the counts, the sort and the bonus. The upgrade cell also listens to a timer keyed by the
 * artifact, so every redraw drops the old subscription before it may take a new one. Paying and
 * collecting go to the helpers shared with the info popup; no level is raised here.
 */
#include "popups/progress/ui_artifact_list_cells.h"

#include "app/localize_manager.h"
#include "app/timer_manager.h"
#include "data/artifact_upgrade.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "popups/progress/ui_artifact_info_popup.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"

namespace qm {

using collection::SetText;

// --- the row of artifacts

int UIArtifactInvenFrame::RowCount(int artifacts, int perRow) {
  // Rounds up in integers: 10 artifacts at 4 per row give (10 + 3) / 4 = 3 rows, the last one
  // holding 2. A template without cards gives 0 rows instead of a division by zero.
  return perRow <= 0 || artifacts <= 0 ? 0 : (artifacts + perRow - 1) / perRow;
}

void UIArtifactInvenFrame::OnEnter(int rowIndex) {
  ResolveSlotsOnce();
  index = rowIndex;
  RefreshCellView();
}

void UIArtifactInvenFrame::RefreshCellView() {
  const auto& artifacts = Data::User().artifactDataList;
  // The stride counts every slot of the template, even one without a widget, so a missing card
  // does not shift the artifacts after it.
  const size_t width = CardList.size();
  for (size_t i = 0; i < width; ++i) {
    IUICard* widget = CardList[i].get();
    if (!widget) continue;
    // With 4 slots, slot 1 of row 2 shows artifact 2 * 4 + 1 = 9. The signed 64-bit sum keeps a
    // negative row negative, so the next line turns it into a gap instead of a huge index.
    const long long at = (long long)index * (long long)width + (long long)i;
    ArtifactData* artifact = at >= 0 && size_t(at) < artifacts.size() ? artifacts[size_t(at)].get() : nullptr;
    // A gap shows nothing rather than the artifact the recycled slot last held.
    widget->gameObject().SetActive(artifact != nullptr);
    if (artifact) widget->OnEnter(artifact);
  }
}

bool UIArtifactInvenFrame::LoadFields(const Fields& fields) {
  ReadSlots(fields, "CardList", CardList);
  return fields.ok();
}

// --- the upgrade cell

bool UIArtifactLevelFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Artifact", Artifact);
  ReadSlot(fields, "AnimationStone", AnimationStone);
  ReadSlot(fields, "GoImmediatelyButton", GoImmediatelyButton);
  ReadSlot(fields, "TextPrice", TextPrice);
  ReadSlot(fields, "GoCompleteButton", GoCompleteButton);
  ReadSlot(fields, "NoticeIcon", NoticeIcon);
  ReadSlot(fields, "ButtonImmediately", ButtonImmediately);
  ReadSlot(fields, "ButtonComplete", ButtonComplete);
  return fields.ok();
}

void UIArtifactLevelFrame::Awake() {
  UIBaseCardFrame::Awake();
  collection::Bind(ButtonImmediately, [this] { OnImmediatelyClick(); });
  collection::Bind(ButtonComplete, [this] { OnRewardClick(); });
}

void UIArtifactLevelFrame::OnEnter(UITavrendelArtifactPopupModel* model) {
  ResolveSlotsOnce();
  Model = model;
  RefreshCellView();
}

void UIArtifactLevelFrame::RefreshCellView() {
  UIBaseCardFrame::RefreshCellView();
  // Must come before anything is attached: SlotData may have changed since the last draw, and
  // attachedKey_ remembers one timer only.
  Detach();
  ArtifactData* slot = Model ? Model->SlotData : nullptr;
  // Idle stands for both an empty slot and an upgrade that is already due; only a running one
  // changes it.
  std::string_view clip = kClipIdle;
  if (slot) {
    UserData& user = Data::User();
    const double remain = user.GetArtifactUpgradeRemainTime(slot).TotalSeconds();
    GoImmediatelyButton.SetActive(remain > 0);
    GoCompleteButton.SetActive(remain <= 0);
    if (UIArtifact* card = Artifact.get()) {
      card->gameObject().SetActive(true);
      card->SetTimerActive(true);
      card->OnEnter(slot);
      card->SetLevelActive(false);
      card->SetClickEnable(false);
    }
    if (UINoticeIcon* notice = NoticeIcon.get()) notice->OnRenewal(remain <= 0 ? eNoticeMarkType::Notice : eNoticeMarkType::None);
    GameData::RenewalNotice(eNoticeIconType::RuneTab);
    if (user.IsArtifactUpgrade(*slot) && remain > 0) {
      // Draws the price at once, so the label does not wait for the timer's first event.
      OnArtifactTimerEvent(0);
      if (Timer* timer = ArtifactUpgradeTimer(*slot)) {
        timer->AddEvent(TimerEvent::Of(this, &UIArtifactLevelFrame::OnArtifactTimerEvent));
        // Keeps the key itself, since SlotData may name another artifact, or none, by the time
        // Detach runs.
        attachedKey_ = slot->Key;
      }
      clip = kClipUpgrading;
    }
  } else {
    GoImmediatelyButton.SetActive(false);
    GoCompleteButton.SetActive(false);
    if (UIArtifact* card = Artifact.get()) card->gameObject().SetActive(false);
    if (UINoticeIcon* notice = NoticeIcon.get()) notice->OnRenewal(eNoticeMarkType::None);
  }
  if (AnimationPlayer* stone = AnimationStone.get()) {
    stone->SetClip(clip);
    stone->OnPlay();
  }
}

void UIArtifactLevelFrame::OnArtifactTimerEvent(double) {
  ArtifactData* slot = Model ? Model->SlotData : nullptr;
  if (!slot) return;
  // Works the price out afresh from the profile on each event and ignores the elapsed time; a
  // negative cost is shown as 0.
  SetText(TextPrice, Format("{0}", std::max(0, Data::User().GetArtifactRemainTimeCost(slot))));
}

void UIArtifactLevelFrame::Detach() {
  if (attachedKey_.empty()) return;
  // Looks the timer up again because it may have been stopped elsewhere meanwhile. Only this
  // cell's listener is removed; the timer runs on for the other screens.
  if (Timer* timer = TimerManager::Instance().GetTimer(attachedKey_))
    timer->RemoveEvent(TimerEvent::Of(this, &UIArtifactLevelFrame::OnArtifactTimerEvent));
  attachedKey_.clear();
}

void UIArtifactLevelFrame::OnImmediatelyClick() {
  // The handle belongs to the cell, so it stays the same across redraws and a payment still out is
  // seen by the next press.
  if (Model && Model->SlotData) FinishArtifactUpgradeNow(*Model->SlotData, payment_);
}

void UIArtifactLevelFrame::OnRewardClick() {
  if (Model && Model->SlotData) CollectArtifactUpgradeNow(*Model->SlotData);
}

// --- the header row

bool UIArtifactMiddleFrame::LoadFields(const Fields& fields) {
  UISortBarFrame::LoadFields(fields);
  ReadSlot(fields, "TextAtkRate", TextAtkRate);
  ReadSlot(fields, "ButtonAtkInfo", ButtonAtkInfo);
  return fields.ok();
}

void UIArtifactMiddleFrame::Awake() {
  UISortBarFrame::Awake();
  collection::Bind(ButtonAtkInfo, [this] { OnAtkIncreaseInfoClick(); });
}

// Fills the bar's count and sort labels itself and does not call the base version. A sort type
// other than the two below leaves the sort label empty.
void UIArtifactMiddleFrame::RefreshCellView() {
  const UserData& user = Data::User();
  SetText(TextCardList, LocalizeManager::Localize("Localize_Rune_3") +
                            Format(" ({0}/{1})", user.GetOpenArtifactCount(), int(user.artifactDataList.size())));
  std::string sort;
  if (user.artifactSortType == eArtifactSortType::Open) sort = LocalizeManager::Localize("Localize_Common_54");
  if (user.artifactSortType == eArtifactSortType::Level) sort = LocalizeManager::Localize("Localize_Common_51");
  SetText(TextSort, sort);
  // The rate is a fraction: 0.125 is shown as 12.5%.
  SetText(TextAtkRate, Format("{0:0.##}%", Data::Game().GetArtifactAtkRate() * 100));
}

void UIArtifactMiddleFrame::OnAtkIncreaseInfoClick() {
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeManager::Localize("Localize_ToolTip_14")));
}

}  // namespace qm
