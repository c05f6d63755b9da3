/*
 * Presents a single card and lets a click first hurry the opening animation and then close the
 * popup. The state unpacks the card from its parameters into the model, and the view reads it from
 * there. Closing is refused until the view sets the model's flag, which the state reports through
 * IsPossibleClose.
 */
#include "popups/pvp_offers_settings/ui_new_card_popup.h"

#include "app/localize_manager.h"
#include "data/card_data.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {
constexpr const char* kFields[] = {"ImageCard", "TextName", "TextDesc", "ButtonFrame"};
}  // namespace

void UINewCardPopupModel::OnEnter(qm::CardData* card, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  CardData = card;
  // Reset on each entry, so a model that was closed before does not start out closable.
  IsPossibleClose = false;
}

bool UINewCardPopupView::LoadFields(const Fields& fields) {
  for (size_t i = 0; i < std::size(kFields); ++i) paths_[i] = fields.String(kFields[i]);
  return UIBasePopupView<UINewCardPopupModel>::LoadFields(fields);
}

void UINewCardPopupView::Awake() {
  UIBasePopupView<UINewCardPopupModel>::Awake();
  // The indices follow the order of kFields, by which LoadFields filled paths_.
  ImageCard = BindPath<Image>(*this, paths_[0], kFields[0]);
  TextName = BindPath<Label>(*this, paths_[1], kFields[1]);
  TextDesc = BindPath<Label>(*this, paths_[2], kFields[2]);
  ButtonFrame = BindPath<Button>(*this, paths_[3], kFields[3]);
  if (Button* frame = ButtonFrame.Get()) frame->onClick().AddListener([this] { OnFrameClick(); });
}

void UINewCardPopupView::OnEnter(UINewCardPopupModel& model) {
  UIBasePopupView<UINewCardPopupModel>::OnEnter(model);
  OnRefresh();
}

std::string UINewCardPopupView::DescriptionKey(const qm::CardData& card) {
  const TableCardData* row = card.TableCardData();
  if (!row) return {};
  // The type picks the table in which card_key is looked up: characters have their own, and any
  // other type is looked up among the skills.
  if (row->card_type == eCardType::Character) {
    const TableCharacterData* character = TableData::GetTableCharacterData(row->card_key);
    return character ? character->battle_ability_desc_localize_key : std::string();
  }
  const TableSkillData* skill = TableData::GetTableSkillData(row->card_key);
  return skill ? skill->skill_effect_desc_localize_key : std::string();
}

void UINewCardPopupView::OnRefresh() {
  // Card and table row may each be missing; the texts are then emptied, so nothing of an earlier
  // card stays on show.
  const qm::CardData* card = Model ? Model->CardData : nullptr;
  const TableCardData* row = card ? card->TableCardData() : nullptr;
  if (Image* image = ImageCard.Get()) image->SetSprite(card ? card->SpriteName() : std::string());
  if (Label* name = TextName.Get()) name->SetText(row ? LocalizeManager::Localize(row->name_key) : std::string());
  const std::string desc = card ? DescriptionKey(*card) : std::string();
  if (Label* text = TextDesc.Get()) text->SetText(desc.empty() ? std::string() : LocalizeManager::Localize(desc));
}

void UINewCardPopupView::OnFrameClick() {
  if (!Model) return;
  if (IsPlaying()) {
    // A fixed speed, not a factor on the present one: half a second left takes 0.05 seconds, and
    // more clicks do not speed it up further. The click is used up here, so closing needs another
    // one.
    OpenAnimation->TimeScale = 10;
    return;
  }
  // Set before the message, because the state answers the question whether it may close from this
  // flag.
  Model->IsPossibleClose = true;
  UIStateManager::Send(EventName::ClosePopup);
}

void UINewCardPopupState::OnEnterModel() {
  UIPopupSubState<UINewCardPopupModel, UINewCardPopupView>::OnEnterModel();
  // The popup may be opened with a card, with only a callback, or with neither; without a card the
  // model gets null, which the view can draw.
  if (IsType<CardData*>(StateParams)) {
    Model->OnEnter(Cast<CardData*>(StateParams)->item1, PopupCallback());
  } else if (IsType<PopupCallback>(StateParams)) {
    Model->OnEnter(nullptr, Cast<PopupCallback>(StateParams)->item1);
  } else {
    Model->OnEnter(nullptr, PopupCallback());
  }
}

}  // namespace qm
