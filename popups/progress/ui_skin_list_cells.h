// The elements of the skin workshop's list: the card filter element (all
// skins, or one card's, its picture grey while the card is not owned), the
// row of skin cards and the header row with the owned count and the total
// health bonus.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "lobby/cards/card_frames.h"
#include "popups/progress/ui_tavrendel_skin_popup_model.h"
#include "ui/widgets/ui_card.h"
#include "ui/widgets/widget.h"

namespace qm {

class UISkinCardElem : public UIWidget {
 public:
  static constexpr std::string_view kAll = "All";

  CardElemData ElemData;
  Slot<GameObject> GoAll, GoCard;
  Slot<Image> ImageCard;
  Slot<qm::Button> ButtonElem;

  void OnEnter(const CardElemData& data);
  // "OnSkinTabScroll" with the card's key, or "All".
  void OnElemClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

class UISkinInvenFrame : public UIBaseCardFrame {
 public:
  std::vector<Slot<IUICard>> CardList;
  UITavrendelSkinPopupModel* Model = nullptr;  // the workshop's, not owned
  int index = 0;

  void OnEnter(UITavrendelSkinPopupModel* model, int rowIndex);
  // A slot past the list's end, or of a null entry, is hidden.
  void RefreshCellView() override;

  bool LoadFields(const Fields& fields) override;
};

// The workshop's header bar: the sort bar with the total health bonus beside the count and the sort.
class UISkinMiddleFrame : public UISortBarFrame {
 public:
  Slot<Label> TextHPRate;
  Slot<qm::Button> ButtonHPInfo;

  void RefreshCellView() override;
  // "OnPopover" with the total bonus's explanation.
  void OnHPIncreaseInfoClick();

  // "TextHPRate", "ButtonHPInfo" (paths) beside the bar's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

}  // namespace qm
