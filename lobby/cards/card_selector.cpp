/*
 * Drives one floating panel for the selected card: selecting fills the enlarged card widget,
 * starts the pop tween and picks the buttons, while selecting null hides the panel. CardData keeps
 * the current selection between calls, and the button refresh and the click handlers read it from
 * there. Clicks leave as UI state messages carrying that card. Two free functions serve the
 * screens that use a selector: one unpacks the card from such a message, the other scrolls a list
 * until the buttons fit.
 */
#include "lobby/cards/card_selector.h"

#include <algorithm>

#include "app/resource_manager.h"
#include "data/base_card_data.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/recycling_list.h"
#include "foundation/number_format.h"
#include "ui/ui_state_manager.h"

namespace qm {

// The z stays as it was, so the selector's depth does not change with the card. A null card still
// moves the object before hiding it.
void CardSelector::SetSelect(BaseCardData* card, Vector2 position) {
  const Vector3 at = transform().position();
  transform().SetPosition({position.x, position.y, at.z});
  SetSelect(card);
}

void CardSelector::SetSelect(BaseCardData* card) {
  ResolveSlotsOnce();
  CardData = card;
  if (!card) {
    pop_.Kill();
    gameObject().SetActive(false);
    return;
  }
  // Shown first, so the enlarged card has woken before it is filled.
  gameObject().SetActive(true);
  if (IUICard* widget = Card.get()) {
    if (auto* face = dynamic_cast<UICard*>(widget)) {
      face->SetSkinView(true);
      face->SetTrophyActive(false);
    }
    widget->OnEnter(card);
    widget->SetClickEnable(false);
  }
  const float big = scale + kPopScale;
  transform().SetLocalScale({big, big, big});
  // The earlier tween is stopped before a new one starts, so two never drive the scale together on
  // quick taps. With scale 1 the card starts at 1.1 and settles at 1 over 0.1 seconds.
  pop_.Kill();
  pop_ = Engine::Get().Service<TweenSystem>().Scale(transform(), scale, kPopSeconds);
  pop_.SetEase(Ease::Linear);
  OnRefreshButton();
}

void CardSelector::OnRefreshButton() {
  BaseCardData* card = CardData;
  if (!card) return;
  // A screen's own onIsEquip test takes precedence over the card's IsEquip(). Equipped and unowned
  // cards get the one-button frame, without Equip.
  const bool equipped = onIsEquip ? onIsEquip(card) : card->IsEquip();
  const bool oneButton = equipped || !card->IsExist();
  GoInfoButton.SetActive(false);
  GoUpgradeButton.SetActive(false);
  if (card->IsMaxLevel()) {
    GoInfoButton.SetActive(true);
  } else {
    std::unique_ptr<IBaseCardLevelData> next = card->GetNextLevelData();
    if (qm::Image* image = ImageUpgradeButton.get()) image->SetSprite(ResourceManager::GetSprite(eButtonSprite::Gray));
    if (!next) {
      // A level table missing the next row below the maximum: nothing to pay for, so only Info.
      Log::WarnOnce("card-selector.next:" + card->Key, card->Key + " has no next level row below its maximum");
      GoInfoButton.SetActive(true);
    } else if (card->cardCount < next->CostCard()) {
      // Copies decide between Info and Upgrade: with CostCard() at 10, 9 copies land here and 10
      // go on to Upgrade.
      GoInfoButton.SetActive(true);
    } else {
      GoUpgradeButton.SetActive(true);
      if (Label* cost = TextUpgradeCost.get()) cost->SetText(Format("{0}", next->CostGoods()));
      // Too little gold greys the button but leaves it shown with its handler in place; gold equal
      // to the cost counts as enough.
      const bool shortOfGold = Data::User().gold < next->CostGoods();
      if (qm::Image* image = ImageUpgradeButton.get())
        image->SetSprite(ResourceManager::GetSprite(shortOfGold ? eButtonSprite::Gray : eButtonSprite::Yellow));
    }
  }
  GoOneButtonFrame.SetActive(oneButton);
  GoTwoButtonFrame.SetActive(!oneButton);
  GoEquipButton.SetActive(!oneButton);
}

void CardSelector::Send(const std::string& name) const {
  if (name.empty()) return;
  UIStateManager::Send(name, CardData);
}

void CardSelector::OnEquipClick() { Send(userEventName); }
void CardSelector::OnInfoClick() { Send(infoEventName); }
// Upgrade goes out under the Info name, so a listener cannot tell the two presses apart.
void CardSelector::OnUpgradeClick() { Send(infoEventName); }

bool CardSelector::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Card", Card);
  ReadSlot(fields, "GoInfoButton", GoInfoButton);
  ReadSlot(fields, "GoUpgradeButton", GoUpgradeButton);
  ReadSlot(fields, "GoEquipButton", GoEquipButton);
  ReadSlot(fields, "TextUpgradeCost", TextUpgradeCost);
  ReadSlot(fields, "ImageUpgradeButton", ImageUpgradeButton);
  ReadSlot(fields, "GoOneButtonFrame", GoOneButtonFrame);
  ReadSlot(fields, "GoTwoButtonFrame", GoTwoButtonFrame);
  infoEventName = fields.String("infoEventName", infoEventName);
  userEventName = fields.String("userEventName", userEventName);
  scale = fields.Float("scale", scale);
  return fields.ok();
}

void CardSelector::Awake() {
  UIWidget::Awake();
  auto bind = [](const Slot<GameObject>& slot, std::function<void()> handler) {
    if (GameObject* object = slot.get())
      if (qm::Button* button = object->GetComponent<qm::Button>()) button->onClick().AddListener(std::move(handler));
  };
  bind(GoInfoButton, [this] { OnInfoClick(); });
  bind(GoUpgradeButton, [this] { OnUpgradeClick(); });
  bind(GoEquipButton, [this] { OnEquipClick(); });
}

BaseCardData* SelectedCardOf(const ParamSet& params) {
  BaseCardData* card = nullptr;
  if (IsType<BaseCardData*>(params)) card = Cast<BaseCardData*>(params)->item1;
  if (IsType<qm::CardData*>(params)) card = Cast<qm::CardData*>(params)->item1;
  return card;
}

void ScrollSelectorIntoView(RecyclingList& list, const CardSelector& selector, float reach) {
  RectTransform* content = list.container();
  if (!content) return;
  // How far below the viewport's bottom the selector's buttons would reach,
  // the list's position counted from its top.
  const Vector3 local = content->InverseTransformPoint(selector.transform().position());
  // Worked through: reach 600, depth 1500, position 400 and viewport 1200 give an overflow of 2100
  // - 1600 = 500, so the list moves to 900, or to its scroll length if that is smaller.
  const float depth = content->rect().yMax() - local.y;
  const float s = list.scrollPosition(), v = list.viewportSize();
  const float overflow = reach + depth - (s + v);
  const float length = list.scrollSize();
  // Rows that fit the viewport have nothing to scroll (and no length to divide by).
  if (overflow < 0 || length <= 0) return;
  list.SetScrollPosition(std::min(s + overflow, length));
}

}  // namespace qm
