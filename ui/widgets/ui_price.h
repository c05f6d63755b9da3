// The price tag of a purchase button: a coin icon and an amount, the store's
// price text, an ad icon or the word for free, by price type; it also paints
// the button it sits on by whether the player can afford the price.
#pragma once

#include <functional>
#include <string>

#include "data/table_enums.h"
#include "ui/widgets/widget.h"

namespace qm {

class Image;
class Label;

class UIPrice : public UIWidget {
 public:
  ePriceType priceType = ePriceType::None;
  Slot<Label> TextPrice;
  Slot<qm::Image> ImageCoin;
  Slot<Label> TextPriceFree;
  Slot<qm::Image> ImageCoinFree;
  std::function<void()> CallbackEvent;
  Slot<qm::Image> ImageButton;  // optional

  // `inappKey` names the store product; only real money reads it.
  void SetPrice(ePriceType priceType, float price, const std::string& inappKey);
  // Replaces the label and centres icon and label on either side of the middle.
  void SetPriceText(const std::string& text);
  void SetEvent(std::function<void()> callback) { CallbackEvent = std::move(callback); }
  void OnFrameClick();

  // "TextPrice", "ImageCoin", "TextPriceFree", "ImageCoinFree", "ImageButton" (paths).
  bool LoadFields(const Fields& fields) override;

 private:
  // The label and icon of a price type: the free pair for real money, ads and free goods.
  bool UsesFreePair(ePriceType type) const;
};

}  // namespace qm
