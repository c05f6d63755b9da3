/*
 * Presents a card upgrade that has already happened, comparing the raised card with a copy of its
 * previous state. The view runs a chain of timed steps: the opening clip, the progress bar
 * emptying, then the stat rows one by one. The chain ends in CompleteAnim, which puts everything
 * into its final state, and a click during the animation jumps to that same method. Later clicks
 * close the popup. Tasks started along the way have to be known to StopTasks, or they would go on
 * writing over the final state.
 */
#include "popups/progress/ui_card_level_up_popup.h"

#include "app/animation_player.h"
#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/resource_sprites.h"
#include "data/table_card.h"
#include "data/table_stat.h"
#include "engine/core/engine.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/util_wait.h"
#include "ui/notice_icon.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

constexpr float kBarSeconds = 0.8f;
constexpr float kValueSeconds = 0.5f;
constexpr float kRowGapSeconds = 0.8f;
constexpr float kCompleteSeconds = 1.0f;

// Tasks with these options follow unscaled time, so a changed or paused game speed does not hold
// up the presentation. The tag and owner are what StopTasks finds them by.
TaskOptions Unscaled(std::string_view tag, GameObject& owner) {
  return TaskOptions{TaskSegment::Unscaled, std::string(tag), &owner};
}

}  // namespace

void UICardLevelUpPopupModel::OnEnter(qm::CardData* cardData, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  CardData = cardData;
  // The card arrives already raised, so the old values have to come from this copy. It is null
  // without a card.
  PrevCardData = cardData ? cardData->ClonePrevCardData() : nullptr;
  IsAnimation = true;
  IsPossibleClose = false;
}

bool UICardLevelUpPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextCardName", TextCardName);
  ReadSlot(fields, "Card", Card);
  ReadSlots(fields, "Abilitys", Abilitys);
  ReadSlot(fields, "CardProgress", CardProgress);
  ReadSlot(fields, "TextSkip", TextSkip);
  ReadSlot(fields, "Frame", Frame);
  return UIBasePopupView<UICardLevelUpPopupModel>::LoadFields(fields);
}

void UICardLevelUpPopupView::Awake() {
  UIBasePopupView<UICardLevelUpPopupModel>::Awake();
  ResolveSlots();
  // The frame lives in this view's own tree and dies with it.
  if (Button* frame = Frame.get()) frame->onClick().AddListener([this] { OnFrameClick(); });
}

void UICardLevelUpPopupView::OnEnter(UICardLevelUpPopupModel& model) {
  UIBasePopupView<UICardLevelUpPopupModel>::OnEnter(model);
  OnRefresh();
  // Stops a run left from an earlier entry before a new one starts; otherwise two chains would
  // fill the same rows.
  StopTasks();
  if (!model.CardData) {
    // Nothing to present: the popup is complete at once.
    model.IsAnimation = false;
    model.IsPossibleClose = true;
    return;
  }
  Engine::Get().tasks().Start(CorEffect(), Unscaled(keyCorCardLevelUpEffect, gameObject()));
}

void UICardLevelUpPopupView::OnRefresh() {
  if (!Model || !Model->CardData) return;
  const TableCardData* row = Model->CardData->TableCardData();
  if (Label* name = TextCardName.get()) name->SetText(row ? LocalizeManager::Localize(row->name_key) : std::string());
  if (UICard* card = Card.get()) {
    card->OnEnter(Model->CardData);
    // Switched off after OnEnter, so that call cannot turn these parts back on.
    card->SetCardProgressActive(false);
    card->SetTrophyActive(false);
    card->SetMPActive(false);
  }
  // The rows start hidden, and the chain reveals them one at a time.
  for (Slot<UIAbility>& ability : Abilitys)
    if (ability) ability->gameObject().SetActive(false);
  TextSkip.SetActive(false);
}

void UICardLevelUpPopupView::OnExit() {
  StopTasks();
  UIBasePopupView<UICardLevelUpPopupModel>::OnExit();
}

// Stops the chain, the bar and the value counts. The counts are started by the ability widgets, so
// they are tracked by handle and not by tag. The chain's own last step also gets here through
// CompleteAnim and stops its own task, so a step added after that one could not be relied on to
// run.
void UICardLevelUpPopupView::StopTasks() {
  TaskScheduler& tasks = Engine::Get().tasks();
  tasks.StopOwnerTag(gameObject(), keyCorCardLevelUpEffect);
  tasks.StopOwnerTag(gameObject(), keyCorCardLevelUpProgress);
  for (TaskHandle task : valueTasks_) tasks.Stop(task);
  valueTasks_.clear();
}

Routine UICardLevelUpPopupView::CorEffect() {
  // A stopped (or missing, or short) clip is past every mark, so no wait outlasts it.
  auto frameAtMost = [this](float frame) {
    AnimationPlayer* clip = OpenAnimation.Get();
    return clip && clip->IsPlaying() && clip->GetAnimationFrame() <= frame;
  };
  // Reset for a new run, since the row step below keeps its position in this member between
  // repeats.
  nextRow_ = 0;
  return Routine{}
      .WaitUntil([frameAtMost] { return !frameAtMost(kProgressFrame); })
      .Do([this] { StartProgress(); })
      .WaitUntil([this] { return !IsPlaying(); })
      .Then([this] {
        const std::vector<eStatType> types = StatTypes();
        // Also the exit when the model or card is gone: StatTypes is then empty, which keeps
        // FillRow from reading a missing card.
        if (nextRow_ >= types.size()) return Wait::Next();
        FillRow(nextRow_, types[nextRow_], true);
        ++nextRow_;
        // Repeats this same step after the gap. With two types it fills row 0, then row 1, and on
        // the third pass moves on.
        return Wait::Seconds(kRowGapSeconds).Again();
      })
      .WaitSeconds(kCompleteSeconds)
      .Do([this] { CompleteAnim(); });
}

void UICardLevelUpPopupView::StartProgress() {
  UICardProgress* progress = CardProgress.get();
  if (!progress || !Model || !Model->CardData) return;
  progress->gameObject().SetActive(true);
  const qm::CardData& card = *Model->CardData;
  // The card is already at its new level, so the copies just spent are those of the current level.
  // From level 4 to 5 at a cost of 20, the bar runs from 20 down to 0 while still labeled level 4,
  // and ShowFinalProgress then switches it to level 5.
  std::unique_ptr<IBaseCardLevelData> reached = card.GetLevelData(card.level);
  const float cost = reached ? float(reached->CostCard()) : 0.f;
  const int level = card.level;
  // The count runs over many frames, so the bar is looked up again on each update and skipped if
  // it no longer exists.
  Ref<UICardProgress> bar(progress);
  Engine::Get().tasks().Start(Util::WaitCount(
                                  cost, 0, kBarSeconds,
                                  [bar, level, cost](float v) {
                                    if (UICardProgress* p = bar.Get()) p->OnRefresh(level - 1, v, cost, false);
                                  },
                                  [this](float) { ShowFinalProgress(); }),
                              Unscaled(keyCorCardLevelUpProgress, gameObject()));
}

// Depends on the card alone and not on how far the count got, so the end of the count and
// CompleteAnim can both call it.
void UICardLevelUpPopupView::ShowFinalProgress() {
  UICardProgress* progress = CardProgress.get();
  if (!progress || !Model || !Model->CardData) return;
  const qm::CardData& card = *Model->CardData;
  std::unique_ptr<IBaseCardLevelData> next = card.IsMaxLevel() ? nullptr : card.GetNextLevelData();
  if (!next)
    progress->OnRefresh(card.level, 0, 0, true);
  else
    progress->OnRefresh(card.level, 0, float(next->CostCard()), false);
}

// The order matters: type i goes into row i, both in the timed chain and in CompleteAnim, so the
// two agree on which row shows which stat.
std::vector<eStatType> UICardLevelUpPopupView::StatTypes() const {
  const TableCardData* row = Model && Model->CardData ? Model->CardData->TableCardData() : nullptr;
  std::vector<eStatType> types;
  if (row && row->TableStatIncreaseData) types = row->TableStatIncreaseData->GetStatTypeEnumerator();
  // Types beyond the template's rows are not shown.
  if (types.size() > Abilitys.size()) types.resize(Abilitys.size());
  return types;
}

bool UICardLevelUpPopupView::FillRow(size_t i, eStatType type, bool counting) {
  UIAbility* ability = i < Abilitys.size() ? Abilitys[i].get() : nullptr;
  if (!ability) return false;
  const qm::CardData& card = *Model->CardData;
  const TableCardData* row = card.TableCardData();
  std::string nameKey;
  eStatExpressionType expression = eStatExpressionType::None;
  float expressionValue = 0;
  if (row && row->TableStatViewData) row->TableStatViewData->TryGetValue(type, nameKey, expression, expressionValue);
  const float cur = card.GetStat(type);
  // Without a previous card the old value equals the current one, which makes the gain 0.
  const float prev = Model->PrevCardData ? Model->PrevCardData->GetStat(type) : cur;
  ability->gameObject().SetActive(true);
  const std::string icon(ResourceSprites::SpriteName(type));
  ability->SetIcon(icon);
  if (ability->ImageIcon) ability->ImageIcon->gameObject().SetActive(!icon.empty() && ResourceManager::GetSprite(icon));
  ability->SetName(nameKey.empty() ? std::string() : LocalizeManager::Localize(nameKey));
  ability->SetShinyEffect(false);
  // The timed chain counts from the old value to the new one and keeps the handle for StopTasks.
  // CompleteAnim sets the final value directly.
  if (counting)
    valueTasks_.push_back(ability->SetValueEffect(type, prev, cur, kValueSeconds, expression, expressionValue));
  else
    ability->SetValue(type, cur, expression, expressionValue);
  // A rise from 100 to 110 is passed as 10; at max level 0 is passed instead.
  ability->SetIncreaceValue(card.IsMaxLevel() ? 0.f : cur - prev, expression);
  return true;
}

void UICardLevelUpPopupView::CompleteAnim() {
  // Comes first, because a count still running would overwrite the final values set below.
  StopTasks();
  if (!Model) return;
  // A click may come before the opening clip has ended, so the clip is moved to its last frame.
  if (AnimationPlayer* clip = OpenAnimation.Get()) clip->SetAnimationFrameMax();
  if (Model->CardData) {
    if (UICard* card = Card.get()) {
      card->gameObject().SetActive(true);
      card->OnEnter(Model->CardData);
    }
    if (UICardProgress* progress = CardProgress.get()) progress->gameObject().SetActive(true);
    ShowFinalProgress();
    const std::vector<eStatType> types = StatTypes();
    // Fills all rows again, since a click can come before some have appeared or while one is
    // halfway through its count.
    for (size_t i = 0; i < types.size(); ++i) FillRow(i, types[i], false);
  }
  TextSkip.SetActive(true);
  // From here on a click on the frame closes the popup instead of completing it.
  Model->IsAnimation = false;
  Model->IsPossibleClose = true;
}

void UICardLevelUpPopupView::OnFrameClick() {
  if (!Model) return;
  if (Model->IsAnimation)
    CompleteAnim();
  else
    UIStateManager::Send(EventName::ClosePopup);
}

void UICardLevelUpPopupState::OnEnterModel() {
  UIPopupSubState<UICardLevelUpPopupModel, UICardLevelUpPopupView>::OnEnterModel();
  // Both parameter forms are accepted, with or without a callback. The second form passes an empty
  // one.
  if (IsType<qm::CardData*, PopupCallback>(StateParams)) {
    const auto* p = Cast<qm::CardData*, PopupCallback>(StateParams);
    Model->OnEnter(p->item1, p->item2);
  } else if (IsType<qm::CardData*>(StateParams)) {
    Model->OnEnter(Cast<qm::CardData*>(StateParams)->item1, PopupCallback());
  }
}

void UICardLevelUpPopupState::OnExit() {
  UIPopupSubState<UICardLevelUpPopupModel, UICardLevelUpPopupView>::OnExit();
  // An upgrade changes the card's level and copies, so the card tab's notice is renewed once the
  // popup has exited.
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::CardTab);
}

}  // namespace qm
