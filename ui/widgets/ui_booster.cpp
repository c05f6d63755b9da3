/*
 * Shows whether a growth booster is owned and offers its package for sale until it is bought. The
 * buy button redraws itself from the purchase state at start and after its popup closes, and hands
 * its reward type to the indicator, which decides its own visibility. The reward type must
 * therefore be loaded before the first redraw.
 */
#include "ui/widgets/ui_booster.h"

#include "app/popup_callback.h"
#include "app/resource_manager.h"
#include "data/resource_sprites.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/assets/fields.h"
#include "engine/core/enum_table.h"
#include "engine/ui/image.h"
#include "ui/ui_state_manager.h"

namespace qm {

void UIBoosterIndicator::OnEnter(eRewardType rewardType) {
  if (rewardType == eRewardType::None || !Data::Game().HasReward(rewardType)) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  if (qm::Image* icon = imageIcon.get()) icon->SetSprite(ResourceSprites::SpriteName(rewardType));
}

bool UIBoosterIndicator::LoadFields(const Fields& fields) {
  ReadSlot(fields, "imageIcon", imageIcon);
  return fields.ok();
}

void UIBoosterBuyButton::ReflashButton() {
  const bool bought = Data::Game().ShopMenuGrowthBoosterPackageData().IsPurchased(productType);
  GoBoosterBuyBotton.SetActive(!bought);
  // With a BoosterIndicator the mark follows HasReward through OnEnter; without one the plain
  // object follows the purchase state.
  if (UIBoosterIndicator* indicator = BoosterIndicator.get()) indicator->OnEnter(productType);
  else GoBoosterIndicator.SetActive(bought);
}

void UIBoosterBuyButton::OnClick() {
  // The popup may close after this button is gone, so the callback keeps a Ref and redraws only if
  // Get still returns it.
  Ref<UIBoosterBuyButton> self(this);
  UIStateManager::Send("OpenBoostPackagePopup", productType, PopupCallback().SetCloseCallback([self] {
    if (UIBoosterBuyButton* button = self.Get()) button->ReflashButton();
  }));
}

bool UIBoosterBuyButton::LoadFields(const Fields& fields) {
  if (fields.Has("productType")) {
    std::optional<int> type = ParseEnumMemberValue(EnumTableOf<eRewardType>(), fields.String("productType"));
    if (type) productType = eRewardType(*type);
    else fields.Error("productType", "unknown reward type");
  }
  ReadSlot(fields, "GoBoosterBuyBotton", GoBoosterBuyBotton);
  ReadSlot(fields, "GoBoosterIndicator", GoBoosterIndicator);
  ReadSlot(fields, "BoosterIndicator", BoosterIndicator);
  ReadSlot(fields, "Button", Button);
  return fields.ok();
}

void UIBoosterBuyButton::Awake() {
  UIWidget::Awake();
  BindClick(Button, [this] { OnClick(); });
}

}  // namespace qm
