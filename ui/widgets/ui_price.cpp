/*
 * Draws a price on one of two label-and-icon pairs and picks the face of the button behind it.
 * SetPrice hides both pairs, fills the one that suits the price type and then paints the button.
 * It also stores the type, so that a later SetPriceText writes to the same pair; call SetPrice
 * first. A press is passed to the stored callback, and nothing is bought here.
 */
#include "ui/widgets/ui_price.h"

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/resource_sprites.h"
#include "data/data.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/number_format.h"
#include "ui/widgets/store_price.h"

namespace qm {

namespace {

// Moves the component sideways and keeps its y. Null and objects without a RectTransform are
// ignored, so callers can pass a slot's result unchecked.
void SetAnchoredX(Component* component, float x) {
  if (!component) return;
  if (auto* rt = dynamic_cast<RectTransform*>(&component->transform())) {
    Vector2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition({x, p.y});
  }
}

}  // namespace

bool UIPrice::UsesFreePair(ePriceType type) const {
  return type == ePriceType::Cash || type == ePriceType::Ads || type == ePriceType::Free;
}

void UIPrice::SetPrice(ePriceType type, float price, const std::string& inappKey) {
  priceType = type;
  SetShown(TextPrice.get(), false);
  SetShown(TextPriceFree.get(), false);
  // The other pair's icon would show through where this pair's sits.
  SetShown(ImageCoin.get(), false);
  SetShown(ImageCoinFree.get(), false);
  const bool free = UsesFreePair(type);
  Label* label = free ? TextPriceFree.get() : TextPrice.get();
  qm::Image* icon = free ? ImageCoinFree.get() : ImageCoin.get();
  SetShown(label, true);
  // Sets the side-by-side layout anew each time, because the Ads case and SetPriceText move both
  // parts elsewhere.
  SetAnchoredX(icon, -30);
  SetAnchoredX(label, 30);

  std::string text;
  switch (type) {
    // None gets the store text like Cash, but on the ordinary pair, since UsesFreePair does not
    // count it.
    case ePriceType::None:
    case ePriceType::Cash:
      SetShown(icon, false);
      text = StorePrice::CashText(inappKey, price);
      break;
    case ePriceType::Ads:
      SetShown(icon, true);
      if (icon) icon->SetSprite(ResourceSprites::SpriteName(type));
      // An ad price has no words: the text stays empty, and the icon moves to the middle.
      SetAnchoredX(icon, 0);
      SetAnchoredX(label, 0);
      break;
    case ePriceType::Free:
      SetShown(icon, false);
      text = LocalizeManager::Localize("Localize_Common_28");
      break;
    default:
      SetShown(icon, true);
      if (icon) icon->SetSprite(ResourceSprites::SpriteName(type));
      text = FormatValue(price, "");
      break;
  }
  // Written after the switch for every type, so the Ads case also clears what the label said
  // before.
  if (label) label->SetText(text);

  if (qm::Image* button = ImageButton.get()) {
    eButtonSprite face = eButtonSprite::Green;
    // A price equal to the balance counts as affordable: with 100 gems, a price of 100 gives Blue
    // and 101 gives Gray. Types other than Gem and Gold stay Green.
    if (type == ePriceType::Gem) face = price <= float(Data::User().gem) ? eButtonSprite::Blue : eButtonSprite::Gray;
    if (type == ePriceType::Gold) face = price <= float(Data::User().gold) ? eButtonSprite::Yellow : eButtonSprite::Gray;
    button->SetSprite(ResourceManager::SpriteName(face));
  }
}

void UIPrice::SetPriceText(const std::string& text) {
  const bool free = UsesFreePair(priceType);
  Label* label = free ? TextPriceFree.get() : TextPrice.get();
  qm::Image* icon = free ? ImageCoinFree.get() : ImageCoin.get();
  if (!label) return;
  // The text must be set before the width is read. A width of 80 puts the icon at -40 and the
  // label at 40.
  label->SetText(text);
  const float w = label->GetPreferredWidth();
  SetAnchoredX(icon, -w / 2);
  SetAnchoredX(label, w / 2);
}

void UIPrice::OnFrameClick() {
  if (CallbackEvent) CallbackEvent();
}

bool UIPrice::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextPrice", TextPrice);
  ReadSlot(fields, "ImageCoin", ImageCoin);
  ReadSlot(fields, "TextPriceFree", TextPriceFree);
  ReadSlot(fields, "ImageCoinFree", ImageCoinFree);
  ReadSlot(fields, "ImageButton", ImageButton);
  return fields.ok();
}

}  // namespace qm
