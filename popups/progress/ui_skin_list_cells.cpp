/*
 * Draws the pieces of the skin workshop's list from live game and profile data. The filter element
 * and the row of skins are reusable: OnEnter gives them new content and overwrites what they
 * showed before. The header has no data of its own and reads its totals on each refresh. Clicks
 * change nothing here; they only send messages for others to act on.
 */
#include "popups/progress/ui_skin_list_cells.h"

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_card.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "popups/progress/collection_popup_parts.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"

namespace qm {

using collection::SetText;

// --- the card filter element

bool UISkinCardElem::LoadFields(const Fields& fields) {
  ReadSlot(fields, "GoAll", GoAll);
  ReadSlot(fields, "GoCard", GoCard);
  ReadSlot(fields, "ImageCard", ImageCard);
  ReadSlot(fields, "Button", ButtonElem);
  return fields.ok();
}

void UISkinCardElem::Awake() {
  UIWidget::Awake();
  BindClick(ButtonElem, [this] { OnElemClick(); });
}

void UISkinCardElem::OnEnter(const CardElemData& data) {
  // OnEnter runs again whenever the element is reused, so the slots are resolved on the first run
  // only.
  ResolveSlotsOnce();
  ElemData = data;
  GoAll.SetActive(false);
  GoCard.SetActive(false);
  if (data.type == eCardElemType::All) {
    GoAll.SetActive(true);
    // Leaves early because an "All" element has no card to look up.
    return;
  }
  GoCard.SetActive(true);
  const CardData* card = Data::Game().GetCardData(data.key);
  const TableCardData* row = card ? card->TableCardData() : nullptr;
  if (Image* image = ImageCard.get()) {
    // An unknown card is drawn like an unowned one, in grey, and without a sprite when its row is
    // missing.
    image->SetMaterial(card && card->isExist ? "Default" : "Grayscale");
    image->SetSprite(row ? ResourceManager::GetSprite(row->sprite_name) : nullptr);
  }
}

void UISkinCardElem::OnElemClick() {
  UIStateManager::Send(EventName::OnSkinTabScroll,
                       ElemData.type == eCardElemType::All ? std::string(kAll) : ElemData.key);
}

// --- the row of skins

bool UISkinInvenFrame::LoadFields(const Fields& fields) {
  ReadSlots(fields, "CardList", CardList);
  return fields.ok();
}

void UISkinInvenFrame::OnEnter(UITavrendelSkinPopupModel* model, int rowIndex) {
  ResolveSlotsOnce();
  // Model and index are kept so that RefreshCellView can redraw the same row later without
  // arguments.
  Model = model;
  index = rowIndex;
  RefreshCellView();
}

void UISkinInvenFrame::RefreshCellView() {
  static const std::vector<SkinData*> none;
  const std::vector<SkinData*>& skins = Model ? Model->SkinDataList : none;
  const size_t width = CardList.size();
  for (size_t j = 0; j < width; ++j) {
    IUICard* widget = CardList[j].get();
    if (!widget) continue;
    // Position in the flat list, worked out in a wider type so a large row index can't overflow.
    // With 4 slots, row 2 and slot 1 give 9; in a list of 10 that is the last skin, and slot 2 is
    // hidden.
    const long long at = (long long)index * (long long)width + (long long)j;
    SkinData* skin = at >= 0 && size_t(at) < skins.size() ? skins[size_t(at)] : nullptr;
    // A gap shows nothing rather than the skin the recycled slot last held.
    widget->gameObject().SetActive(skin != nullptr);
    if (skin) widget->OnEnter(skin);
  }
}

// --- the header row

bool UISkinMiddleFrame::LoadFields(const Fields& fields) {
  UISortBarFrame::LoadFields(fields);
  ReadSlot(fields, "TextHPRate", TextHPRate);
  ReadSlot(fields, "ButtonHPInfo", ButtonHPInfo);
  return fields.ok();
}

void UISkinMiddleFrame::Awake() {
  UISortBarFrame::Awake();
  collection::Bind(ButtonHPInfo, [this] { OnHPIncreaseInfoClick(); });
}

void UISkinMiddleFrame::RefreshCellView() {
  const UserData& user = Data::User();
  // The count follows the localized title in the same label: 3 open skins out of 12 add " (3/12)".
  SetText(TextCardList, LocalizeManager::Localize("Localize_Common_210") +
                            Format(" ({0}/{1})", user.GetOpenSkinCount(), int(user.skinDataList.size())));
  // The rate is a fraction, shown with up to two decimals: 0.125 reads 12.5%.
  SetText(TextHPRate, Format("{0:0.##}%", Data::Game().GetSkinHPRate() * 100));
}

void UISkinMiddleFrame::OnHPIncreaseInfoClick() {
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeManager::Localize("Localize_ToolTip_22")));
}

}  // namespace qm
