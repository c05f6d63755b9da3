/*
 * Turns a card record, or values passed in directly, into a level label, a count over cost and a
 * bar fill. The record form also sets the sprites, shine and pulse of an upgradable card; the
 * other form leaves these alone. addCount shifts the shown count without touching the record, and
 * OnEnter clears it, so an offset must be set after OnEnter and followed by OnRefresh.
 */
#include "ui/widgets/ui_card_progress.h"

#include <cmath>

#include "data/base_card_data.h"
#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "foundation/number_format.h"
#include "ui/short_texts.h"

namespace qm {

// Not clamped: 30 of 20 gives 1.5. The cost test also prevents a division by zero.
float UICardProgress::Fill(float count, float cost) { return cost <= 0 ? 1 : count / cost; }

void UICardProgress::OnEnter(BaseCardData* data) {
  addCount = 0;
  CardData = data;
  if (ShowForRecord(data)) OnRefresh();
}

void UICardProgress::SetLook(bool upgradable) {
  GoProgressDefault.SetActive(!upgradable);
  GoProgressUpgrade.SetActive(upgradable);
  if (qm::Image* fill = ImageFill.get())
    fill->SetSprite(upgradable ? Img_Gauge_CardStack_Outer_Upgradable : Img_Gauge_CardStack_Outer_Default);
}

void UICardProgress::OnRefresh() {
  if (!CardData) return;
  if (Label* level = TextLevelValue.get()) level->SetText(std::to_string(CardData->level));
  // Switched off first, so the early return at the last level leaves no shine from a previous
  // record.
  if (UiShine* shine = ShinyEffect.get()) shine->SetOn(false);
  const float count = float(CardData->cardCount) + addCount;
  Label* stack = TextCardStack.get();
  qm::Image* fill = ImageFill.get();
  std::unique_ptr<IBaseCardLevelData> next = CardData->IsMaxLevel() ? nullptr : CardData->GetNextLevelData();
  if (!next) {
    // At the last level, and for a record whose next level has no row.
    if (stack) stack->SetText(Format("{0:0}/{1}", count, ShortTexts::Max()));
    if (fill) fill->SetFillAmount(1);
    SetLook(false);
    return;
  }
  const float cost = float(next->CostCard());
  if (stack) stack->SetText(Format("{0:0}/{1:0}", count, cost));
  // The shifted count decides: 8 owned with addCount 2 against a cost of 10 is upgradable, with a
  // fill of 1.
  const bool upgradable = count >= cost;
  if (upgradable) {
    if (UiShine* shine = ShinyEffect.get()) shine->SetOn(true);
    if (AnimationPlayer* pulse = AnimationLevelFrame.get()) pulse->OnPlay();
  } else if (AnimationPlayer* pulse = AnimationLevelFrame.get()) {
    pulse->OnStop();
    // A pulse stopped midway may leave the frame moved or scaled, so both are reset.
    pulse->transform().SetLocalPosition({0, 0, 0});
    pulse->transform().SetLocalScale({1, 1, 1});
  }
  SetLook(upgradable);
  if (fill) fill->SetFillAmount(Fill(count, cost));
}

void UICardProgress::OnRefresh(int level, float cardCount, float costCard, bool isMax) {
  if (Label* label = TextLevelValue.get()) label->SetText(Format(formatlevel, level));
  Label* stack = TextCardStack.get();
  qm::Image* fill = ImageFill.get();
  if (isMax) {
    if (stack) stack->SetText(Format("{0}/{1}", cardCount, ShortTexts::Max()));
    if (fill) fill->SetFillAmount(1);
    return;
  }
  // The text drops the fraction while the bar keeps it: 7.9 of 10 reads 7/10 and fills 0.79.
  if (stack) stack->SetText(Format("{0}/{1}", int(std::trunc(cardCount)), int(std::trunc(costCard))));
  if (fill) fill->SetFillAmount(Fill(cardCount, costCard));
}

bool UICardProgress::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextLevelValue", TextLevelValue);
  ReadSlot(fields, "TextCardStack", TextCardStack);
  ReadSlot(fields, "ImageFill", ImageFill);
  ReadSlot(fields, "AnimationLevelFrame", AnimationLevelFrame);
  ReadSlot(fields, "GoProgressDefault", GoProgressDefault);
  ReadSlot(fields, "GoProgressUpgrade", GoProgressUpgrade);
  ReadSlot(fields, "ShinyEffect", ShinyEffect);
  formatlevel = fields.String("formatlevel", formatlevel);
  return fields.ok();
}

}  // namespace qm
