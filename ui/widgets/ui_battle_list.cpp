/*
 * Draws the arena and PvP ladders: the banner, the list rows, their milestone rows and the
 * progress bar. Data comes in through OnEnter, which stores the record and goes on drawing if
 * ShowForRecord accepts it; a later cell refresh redraws from that stored pointer. Presses leave
 * as UIStateManager messages carrying the record, or as toasts, so the claim itself is not done
 * here. The bar works in two steps: OnEnter sets the fill and the dividers, and BubbleStep later
 * places the bubble from the saved rate and milestone count. The arena and PvP bars differ in the
 * lookups they supply to the shared base.
 */
#include "ui/widgets/ui_battle_list.h"

#include <algorithm>
#include <cmath>

#include "app/localize_manager.h"
#include "data/localize_names.h"
#include "app/resource_manager.h"
#include "data/resource_sprites.h"
#include "data/arena_data.h"
#include "data/base_battle_data.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/pvp_data.h"
#include "data/table_ladder.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "foundation/number_format.h"
#include "foundation/tween_util.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/notice_dot.h"
#include "ui/widgets/widget_messages.h"

namespace qm {

// --- UIArenaFrame

void UIArenaFrame::OnEnter(const ArenaData& arena) {
  // Without a table row both the name and the picture are set to empty strings, so nothing of an
  // earlier arena stays on the banner.
  const TableArenaData* row = arena.TableArenaData();
  if (Label* name = TextName.get()) name->SetText(row ? LocalizeManager::Localize(row->name_key) : std::string());
  if (qm::Image* bg = ImageBG.get()) bg->SetSprite(row ? row->sprite_name : std::string());
}

bool UIArenaFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "ImageBG", ImageBG);
  return fields.ok();
}

// --- UIBaseBattleListFrame

bool UIBaseBattleListFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "InfoButton", InfoButton);
  return fields.ok();
}

// The click is bound only if a path was read for the button, so a layout may leave the button out.
// LoadFields has to run before this, since it is what fills the slot.
void UIBaseBattleListFrame::Awake() {
  UIWidgetCell::Awake();
  if (!InfoButton.path.empty()) BindClick(InfoButton, [this] { OnInfoClick(); });
}

// --- UIArenaListFrame

BaseBattleData* UIArenaListFrame::BattleData() const { return ArenaData; }

// The cast gives null for a null record and also for a record of another kind. The member is
// overwritten in both cases, so a reused cell does not keep its former arena.
void UIArenaListFrame::OnEnter(BaseBattleData* data) {
  ArenaData = dynamic_cast<qm::ArenaData*>(data);
  if (ShowForRecord(ArenaData)) OnRefresh();
}

// RefreshCellView can call this without OnEnter, so a null record is handled here too: the texts
// and the picture go blank and the card slots are hidden.
void UIArenaListFrame::OnRefresh() {
  const TableArenaData* row = ArenaData ? ArenaData->TableArenaData() : nullptr;
  // The translated word becomes part of the format string and the number follows after a space:
  // arena_num 3 fills the {0} with 3.
  if (Label* title = TextArenaTitle.get())
    title->SetText(row ? Format(LocalizeManager::Localize("Localize_Common_4") + " {0}", row->arena_num) : std::string());
  if (Label* name = TextArenaName.get()) name->SetText(row ? LocalizeManager::Localize(row->name_key) : std::string());
  if (qm::Image* picture = ImageArena.get()) picture->SetSprite(row ? row->sprite_name : std::string());
  if (Label* trophy = TextTrophy.get()) trophy->SetText(row ? std::to_string(row->open_trophy) : std::string());
  // Points at the record's own list instead of copying it; null stands for having no record.
  const std::vector<CardData*>* unlocked = ArenaData ? &ArenaData->GetUnlockCardDatList() : nullptr;
  // The number of card slots is fixed by the layout. With 6 slots and 4 unlocked cards, slots 0 to
  // 3 are filled and 4 and 5 are switched off; cards beyond the last slot are not shown.
  for (size_t j = 0; j < Cards.size(); ++j) {
    UIBaseCard* card = Cards[j].get();
    if (!card) continue;
    if (!unlocked || j >= unlocked->size()) {
      card->gameObject().SetActive(false);
      continue;
    }
    card->gameObject().SetActive(true);
    // The lock and the gray flag are reset before the card enters, because the slot may have been
    // left in another state by earlier use.
    card->SetLockActive(false);
    card->isGrayScaleEnable = false;
    card->OnEnter((*unlocked)[j]);
  }
  // The note stands in for the cards both when the list is empty and when there is no record.
  GoNotCardText.SetActive(!unlocked || unlocked->empty());
}

// A row without an arena sends nothing, so a receiver of the message gets a record that is not
// null.
void UIArenaListFrame::OnInfoClick() {
  if (ArenaData) UIStateManager::Send("OpenArenaInfoPopup", ArenaData);
}

// The base reads its button from the same Fields and returns ok() at the end, so its result covers
// the slots read here as well.
bool UIArenaListFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextArenaTitle", TextArenaTitle);
  ReadSlot(fields, "TextArenaName", TextArenaName);
  ReadSlot(fields, "ImageArena", ImageArena);
  ReadSlot(fields, "TextTrophy", TextTrophy);
  ReadSlots(fields, "Cards", Cards);
  ReadSlot(fields, "GoNotCardText", GoNotCardText);
  return UIBaseBattleListFrame::LoadFields(fields);
}

// --- UIPvPListFrame

BaseBattleData* UIPvPListFrame::BattleData() const { return PvPData; }

// Works like the arena row: a record that is not a PvP tier is stored as null, and ShowForRecord
// decides whether to draw.
void UIPvPListFrame::OnEnter(BaseBattleData* data) {
  PvPData = dynamic_cast<qm::PvPData*>(data);
  if (ShowForRecord(PvPData)) OnRefresh();
}

void UIPvPListFrame::OnRefresh() {
  const TablePvPTierData* row = PvPData ? PvPData->TablePvPTierData() : nullptr;
  if (Label* trophy = TextTrophy.get()) trophy->SetText(row ? std::to_string(row->open_trophy) : std::string());
  if (qm::Image* picture = ImageTire.get()) picture->SetSprite(row ? row->sprite_name : std::string());
  if (Label* name = TextTire.get()) name->SetText(row ? LocalizeManager::Localize(row->name_key) : std::string());
}

void UIPvPListFrame::OnInfoClick() {
  if (PvPData) UIStateManager::Send("OpenPvPTierInfoPopup", PvPData);
}

bool UIPvPListFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextTrophy", TextTrophy);
  ReadSlot(fields, "ImageTire", ImageTire);
  ReadSlot(fields, "TextTire", TextTire);
  return UIBaseBattleListFrame::LoadFields(fields);
}

// --- Milestone rows

void UIBaseBattleListRewardFrame::OnRefresh() {
  // With no record the row keeps its present contents; hiding it is left to ShowForRecord in
  // OnEnter.
  BaseBattleRewardData* m = BattleRewardData();
  if (!m) return;
  if (Label* trophy = TextTrophy.get()) trophy->SetText(std::to_string(m->rewardTrophy()));
  if (UIRewardSmallCard* card = RewardCard.get()) {
    card->OnEnter(&m->GetRewardData());
    card->SetButtonEnable(false);
    // The callback captures nothing and reads the reward from the pressed card, so it stays
    // correct when the cell is reused for another milestone.
    card->SetPressCallback([](UIBaseRewardCard& pressed) {
      if (pressed.RewardData) WidgetMessages::Popover(LocalizeNames::LocalizeName(*pressed.RewardData));
    });
  }
  // The dot and the yellow button follow IsReward alone. A yellow row can still refuse a press,
  // because OnRewardClick also asks IsPrevReward.
  const bool claimable = m->IsReward();
  SetNotice(NoticeIcon, claimable);
  if (qm::Image* button = ImageButton.get())
    button->SetSprite(ResourceManager::SpriteName(claimable ? eButtonSprite::Yellow : eButtonSprite::Gray));
  GoDone.SetActive(m->IsRewarded());
  if (Label* text = TextButton.get()) text->SetText(LocalizeManager::Localize("Localize_Common_76"));
}

// Two tests decide the press. If IsReward fails, the ladder's own NotReachedToast is shown; if it
// passes but IsPrevReward is true, a toast is shown instead of the claim message. The row does not
// redraw itself after sending.
void UIBaseBattleListRewardFrame::OnRewardClick() {
  BaseBattleRewardData* m = BattleRewardData();
  if (!m) return;
  if (m->IsReward()) {
    if (!m->IsPrevReward()) UIStateManager::Send("OnBattleRewardClick", m);
    else WidgetMessages::Toast("Localize_Toast_18");
  } else {
    WidgetMessages::Toast(NotReachedToast());
  }
}

bool UIBaseBattleListRewardFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextTrophy", TextTrophy);
  ReadSlot(fields, "RewardCard", RewardCard);
  ReadSlot(fields, "GoRewardButton", GoRewardButton);
  ReadSlot(fields, "ImageButton", ImageButton);
  ReadSlot(fields, "TextButton", TextButton);
  ReadSlot(fields, "GoDone", GoDone);
  ReadSlot(fields, "NoticeIcon", NoticeIcon);
  ReadSlot(fields, "RewardButton", RewardButton);
  return fields.ok();
}

// As with the info button, a reward button without a path is left unbound, and the path must be
// loaded before Awake.
void UIBaseBattleListRewardFrame::Awake() {
  UIWidgetCell::Awake();
  if (!RewardButton.path.empty()) BindClick(RewardButton, [this] { OnRewardClick(); });
}

// The pointer is stored even when null, so a press on an emptied cell finds no record and does
// nothing.
void UIArenaListRewardFrame::OnEnter(BaseBattleRewardData* data) {
  ArenaRewardData = data;
  if (ShowForRecord(data)) OnRefresh();
}

void UIPvPListRewardFrame::OnEnter(BaseBattleRewardData* data) {
  PvPRewardData = data;
  if (ShowForRecord(data)) OnRefresh();
}

// --- The milestone bar

float UIBaseBattleProgress::Rate(float c, float lower, float upper) {
  // Equal bounds are handled apart to avoid dividing by zero. Otherwise count 200 between 100 and
  // 500 gives 100 / 400 = 0.25. The result is not clamped: count 50 gives a negative rate and
  // count 600 gives 1.25.
  if (upper == lower) return c >= upper ? 1.0f : 0.0f;
  return (c - lower) / (upper - lower);
}

int UIBaseBattleProgress::BubbleIndex(float rate, int segments) {
  // Rate 0.25 over 4 segments gives 1, rate 0.2 gives 0 and rate 1 gives 4. A count below the
  // lower bound has a negative rate, which the max turns into 0.
  return std::max(0, int(std::floor(rate * float(segments))));
}

bool UIBaseBattleProgress::bubblePending() const { return Engine::Get().tasks().IsRunning(bubble_); }

// ShowForRecord must refuse a null record, since the code after it dereferences the pointer. A
// record without milestones leaves before the fill, the bubble task and OnRefresh.
void UIBaseBattleProgress::OnEnter(BaseBattleData* record) {
  BattleData = record;
  if (!ShowForRecord(record)) return;
  const BattleRewardList& milestones = record->GetRewardDataList();
  if (milestones.empty()) return;
  BaseBattleRewardData* cur = GetCurrentRewardData();
  // The record's own number is passed without adding one, and the rung that comes back is treated
  // as the one above it.
  BaseBattleData* next = GetBattleData(record->battleNum());
  BaseBattleData* prev = GetPrevBattleData();
  // N milestones are marked by N dividers, which cut the bar into N + 1 segments: 3 milestones
  // show 3 dividers and make 4 segments. Surplus dividers of the layout are hidden.
  count_ = int(milestones.size());
  const int segments = count_ + 1;
  for (size_t i = 0; i < GoDivides.size(); ++i) GoDivides[i].SetActive(int(i) < count_);
  // The bar runs from the last threshold of the rung below, or 0 on the first rung, to the first
  // threshold of the rung above. On the top rung it ends at the record's own last threshold.
  const float lower = prev ? float(prev->GetLastTrophy()) : 0.0f;
  const float upper = next ? float(next->GetFirstTrophy()) : float(record->GetLastTrophy());
  // With every milestone claimed there is no milestone to read the count from.
  const float c = float(cur ? cur->trophy() : PlayerCount());
  // Kept in a member because BubbleStep needs the same rate after this call has returned.
  rate_ = Rate(c, lower, upper);
  if (qm::Image* fill = ImageFill.get()) fill->SetFillAmount(rate_);
  // The spacing is negative and one segment wide: a width of 400 with 4 segments gives -100. It
  // depends on the current width, so it is computed again on each entry that gets this far.
  if (HorizontalLayoutGroup* layout = LayoutGroup.get())
    if (auto* rt = dynamic_cast<RectTransform*>(&layout->transform())) layout->SetSpacing(-rt->rect().width / float(segments));
  // The bubble waits for the layout; a newer entry or a disable drops a step still waiting.
  TaskScheduler& tasks = Engine::Get().tasks();
  tasks.Stop(bubble_);
  // The task holds a Ref instead of the bare pointer, so the step can tell that the bar is gone
  // and skip its work.
  Ref<UIBaseBattleProgress> self(this);
  TaskOptions options;
  options.owner = &gameObject();
  bubble_ = tasks.Start(Routine{}.WaitFrames(2).Do([self] {
    if (UIBaseBattleProgress* bar = self.Get()) bar->BubbleStep();
  }), options);
  // The derived bar's labels or tier pictures are drawn at once; they do not wait for the bubble.
  OnRefresh();
}

void UIBaseBattleProgress::BubbleStep() {
  const int segments = count_ + 1;
  bubbleIndex_ = BubbleIndex(rate_, segments);
  // The bubble sits on the divider that ends the current segment. With 3 milestones, rate 0.3
  // gives index 1, the second divider, while rate 0.75 gives 3, past the last divider, so the end
  // anchor is used. The size test covers a layout with fewer dividers than milestones.
  GameObject* anchor = bubbleIndex_ < count_ && size_t(bubbleIndex_) < GoDivides.size() ? GoDivides[size_t(bubbleIndex_)].get()
                                                                                         : GoLastBubbleOffset.get();
  // World positions are copied, so the bubble and its anchor need not share a parent. Without an
  // anchor the bubble stays where it is.
  if (GameObject* bubble = GoBubbleReward.get())
    if (anchor) bubble->transform().SetPosition(anchor->transform().position());
  if (RectTransform* bob = OffsetBubbleReward.get()) {
    Ref<RectTransform> target(bob);
    // An endless swing between the current height and 20. Each step writes y and keeps x, and both
    // accessors check the Ref because the tween can run on after the transform is gone.
    TweenUtil::Play<TweenOf<float>>(
        *bob,
        [target]() {
          RectTransform* t = target.Get();
          return Engine::Get()
              .Service<TweenSystem>()
              .To<float>(*t, [target] { return target.Get() ? target->anchoredPosition().y : 0.0f; },
                         [target](float y) {
                           if (RectTransform* r = target.Get()) r->SetAnchoredPosition({r->anchoredPosition().x, y});
                         },
                         20.0f, 0.3f)
              .SetEase(Ease::OutCirc)
              .SetLoops(-1, LoopType::Yoyo);
        },
        false);
  }
  // With no milestone left to claim, the picture is left as it was.
  if (BaseBattleRewardData* cur = GetCurrentRewardData())
    if (qm::Image* picture = ImageReward.get()) picture->SetSprite(ResourceSprites::SpriteIconName(cur->GetRewardData()));
  const eNoticeMarkType mark = Data::Game().GetNoticeIconMark(NoticeIconType());
  // Any mark other than None counts as lit, and this one flag drives the dot, the box color and
  // the shine.
  const bool lit = mark != eNoticeMarkType::None;
  SetNotice(NoticeIcon, lit);
  for (Slot<qm::Image>& part : ListImageRewardBox)
    if (qm::Image* image = part.get()) image->SetColor(lit ? Color::FromRgba8(242, 222, 53, 255) : Color::White());
  if (UiShine* shine = EffectRewardBox.get()) {
    // Turning the light off clears just the loop; SetOn is not called in that case.
    if (lit) shine->SetOn(true);
    shine->SetLoop(lit);
  }
}

// Enabling the bar again does not restart the dropped step; the bubble is placed again on the next
// OnEnter.
void UIBaseBattleProgress::OnDisable() { Engine::Get().tasks().Stop(bubble_); }

bool UIBaseBattleProgress::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageFill", ImageFill);
  ReadSlots(fields, "GoDivides", GoDivides);
  ReadSlot(fields, "GoLastBubbleOffset", GoLastBubbleOffset);
  ReadSlot(fields, "GoNextArenaBubbleOffset", GoNextArenaBubbleOffset);
  ReadSlot(fields, "GoBubbleReward", GoBubbleReward);
  ReadSlot(fields, "OffsetBubbleReward", OffsetBubbleReward);
  ReadSlot(fields, "ImageReward", ImageReward);
  ReadSlot(fields, "NoticeIcon", NoticeIcon);
  ReadSlot(fields, "LayoutGroup", LayoutGroup);
  ReadSlots(fields, "ListImageRewardBox", ListImageRewardBox);
  ReadSlot(fields, "EffectRewardBox", EffectRewardBox);
  return fields.ok();
}

// --- Arena and PvP bars

BaseBattleData* UIArenaProgress::GetBattleData(int num) const { return Data::Game().GetArenaData(num); }
// This lookup and the reward lookup take no rung: they answer for the player's present position.
// The bar therefore fits together only when OnEnter is given the current arena.
BaseBattleData* UIArenaProgress::GetPrevBattleData() const { return Data::Game().GetPrevArenaData(); }
BaseBattleRewardData* UIArenaProgress::GetCurrentRewardData() const { return Data::Game().GetCurrentArenaRewardData(); }
int UIArenaProgress::PlayerCount() const { return Data::User().trophy; }

void UIArenaProgress::OnRefresh() {
  GameData& game = Data::Game();
  ArenaData* current = game.GetCurrentArenaData();
  // Looked up in the same way as the upper bound in OnEnter. On the top arena nothing is found and
  // the label shows a question mark.
  ArenaData* after = current ? game.GetArenaData(current->battleNum()) : nullptr;
  if (Label* cur = TextCurArenaNum.get()) cur->SetText(current ? std::to_string(current->battleNum()) : std::string());
  if (Label* next = TextNextArenaNum.get()) next->SetText(after ? std::to_string(after->battleNum()) : std::string("?"));
}

bool UIArenaProgress::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextCurArenaNum", TextCurArenaNum);
  ReadSlot(fields, "TextNextArenaNum", TextNextArenaNum);
  return UIBaseBattleProgress::LoadFields(fields);
}

BaseBattleData* UIPvPProgress::GetBattleData(int num) const { return Data::Game().GetPvPData(num); }
BaseBattleData* UIPvPProgress::GetPrevBattleData() const { return Data::Game().GetPrevPvPData(); }
BaseBattleRewardData* UIPvPProgress::GetCurrentRewardData() const { return Data::Game().GetCurrentPvPRewardData(); }
// PvP has its own trophy count, separate from the one the arena bar reads.
int UIPvPProgress::PlayerCount() const { return Data::User().pvpTrophy; }

void UIPvPProgress::OnRefresh() {
  GameData& game = Data::Game();
  PvPData* current = game.GetCurrentPvPData();
  PvPData* after = current ? game.GetPvPData(current->battleNum()) : nullptr;
  // Both pictures are hidden first and shown again only when a tier and its table row exist. On
  // the top tier the next picture thus stays hidden instead of showing an old sprite.
  SetShown(ImageCurrentPvPTire.get(), false);
  SetShown(ImageNextPvPTire.get(), false);
  if (qm::Image* cur = ImageCurrentPvPTire.get(); cur && current && current->TablePvPTierData()) {
    cur->gameObject().SetActive(true);
    cur->SetSprite(current->TablePvPTierData()->sprite_name);
  }
  if (qm::Image* next = ImageNextPvPTire.get(); next && after && after->TablePvPTierData()) {
    next->gameObject().SetActive(true);
    next->SetSprite(after->TablePvPTierData()->sprite_name);
  }
}

bool UIPvPProgress::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageCurrentPvPTire", ImageCurrentPvPTire);
  ReadSlot(fields, "ImageNextPvPTire", ImageNextPvPTire);
  return UIBaseBattleProgress::LoadFields(fields);
}

}  // namespace qm
