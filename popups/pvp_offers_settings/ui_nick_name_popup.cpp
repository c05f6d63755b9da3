/*
 * Lets the player choose a nickname and an emblem and writes both to the profile on confirm. The
 * model holds a draft that typing, the random button and emblem messages change, and the view
 * draws from that draft. Nothing reaches the profile before OnConfirmClick has accepted the name,
 * and the popup stays unclosable until then.
 */
#include "popups/pvp_offers_settings/ui_nick_name_popup.h"

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "popups/pvp_offers_settings/nick_name_rules.h"
#include "popups/pvp_offers_settings/settings_popups.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {
namespace {

// The empty key is refused before the lookup; any other key counts only if the table has a row for
// it.
bool IsEmblem(std::string_view key) { return !key.empty() && TableData::GetTableEmblemData(std::string(key)) != nullptr; }

void Toast(const std::string& text) { UIStateManager::Send(EventName::OnToast, ToastParam::Create(text)); }

}  // namespace

void UINickNamePopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  const UserData& user = Data::User();
  nickName = user.nickName;
  // A stored key the table lacks is not offered back; the first emblem stands in.
  emblemKey = user.emblemKey;
  // Settled before a name is proposed, so there is a valid emblem to keep if the proposed row's
  // own has no table row.
  if (!IsEmblem(emblemKey)) {
    const auto& table = TableData::GetTableEmblemDictionary();
    emblemKey = table.empty() ? std::string() : table.At(0).Key;
  }
  // Only a profile without a name gets a proposal, which may replace the emblem too.
  if (nickName.empty()) ReflashNickToEmblem();
  IsPossibleClose = false;
}

void UINickNamePopupModel::ReflashNickToEmblem() {
  const TableNickNameData* row = TableData::GetTableNickNameUserRandomData();
  if (!row) {
    Log::WarnOnce("NickNameRows", "NickName: the table has no rows to propose a name from");
    return;
  }
  nickName = row->nick_name;
  // The name is taken in any case, the emblem only if the table knows it; otherwise the present
  // one stays.
  if (IsEmblem(row->emblem_key)) emblemKey = row->emblem_key;
}

void UINickNamePopupModel::ReflashNickName() {
  // Leaves the emblem alone, so the dice does not undo the player's choice. With no rows the old
  // name stays.
  if (const TableNickNameData* row = TableData::GetTableNickNameUserRandomData()) nickName = row->nick_name;
}

bool UINickNamePopupModel::CheckedSpecialCharacter(std::string_view text) {
  return NickNameRules::HasForbiddenCharacter(text);
}

bool UINickNamePopupModel::CheckedCharacterLength(std::string_view text) {
  return NickNameRules::HasAllowedLength(text, NickNameRules::CurrentRange());
}

bool UINickNamePopupView::LoadFields(const Fields& fields) {
  inputPath_ = fields.String("InputField");
  emblemPaths_ = fields.StringList("Emblems");
  randomPath_ = fields.String("ButtonRandom");
  confirmPath_ = fields.String("ButtonConfirm");
  return UIBasePopupView<UINickNamePopupModel>::LoadFields(fields);
}

void UINickNamePopupView::Awake() {
  UIBasePopupView<UINickNamePopupModel>::Awake();
  InputField = BindPath<qm::InputField>(*this, inputPath_, "InputField");
  Emblems.clear();
  // The list's order matters: OnRefresh gives the emblem at position i the table's row i.
  for (const std::string& path : emblemPaths_) Emblems.push_back(BindPath<UIEmblem>(*this, path, "Emblems"));
  ButtonRandom = BindPath<ButtonEx>(*this, randomPath_, "ButtonRandom");
  ButtonConfirm = BindPath<ButtonEx>(*this, confirmPath_, "ButtonConfirm");
  // The controls are in this view's own tree and die with it.
  if (qm::InputField* field = InputField.Get()) {
    field->onEndEdit().AddListener([this](const std::string& value) { OnEndEdit(value); });
    // What is typed shows as typed, never as markup.
    if (Label* text = field->textComponent()) text->SetRichText(false);
  }
  if (ButtonEx* b = ButtonRandom.Get()) b->onClick().AddListener([this] { OnRandomClick(); });
  if (ButtonEx* b = ButtonConfirm.Get()) b->onClick().AddListener([this] { OnConfirmClick(); });
}

void UINickNamePopupView::OnEnter(UINickNamePopupModel& model) {
  UIBasePopupView<UINickNamePopupModel>::OnEnter(model);
  OnRefresh();
}

void UINickNamePopupView::ShowName() {
  // Set without notifying, so writing the model's name into the field is not reported back as an
  // edit.
  if (qm::InputField* field = InputField.Get(); field && Model) field->SetTextWithoutNotify(Model->nickName);
}

void UINickNamePopupView::OnRefresh() {
  if (!Model) return;
  ShowName();
  // All emblems are hidden first and only those with a row are shown again.
  for (const Ref<UIEmblem>& emblem : Emblems) SetShown(emblem, false);
  const auto& table = TableData::GetTableEmblemDictionary();
  // Stops at the shorter of the two: six rows with four widgets show the first four, and four rows
  // with six widgets leave two hidden.
  for (int i = 0; i < table.Count() && size_t(i) < Emblems.size(); ++i) {
    UIEmblem* emblem = Emblems[size_t(i)].Get();
    if (!emblem) continue;
    emblem->OnEnter(table.At(i).Key);
    emblem->gameObject().SetActive(true);
    // Each emblem gets the chosen key, not its own, and so can tell whether it is the selected
    // one.
    emblem->OnSelect(Model->emblemKey);
  }
}

void UINickNamePopupView::OnEndEdit(const std::string& value) {
  if (!Model) return;
  // Kept as typed, even if it breaks the rules; the checks wait for confirm.
  Model->nickName = value;
  ShowName();
}

void UINickNamePopupView::OnRandomClick() {
  if (!Model) return;
  Model->ReflashNickName();
  ShowName();
}

void UINickNamePopupView::OnConfirmClick() {
  // The flag is already true after an accepted confirm, so a second tap does not write and close
  // again.
  if (!Model || Model->IsPossibleClose) return;
  // A confirm tapped while still typing takes the typed text.
  if (qm::InputField* field = InputField.Get(); field && field->text() != Model->nickName) OnEndEdit(field->text());
  const std::string& name = Model->nickName;
  // An empty name shares the message for forbidden characters and is caught before the length
  // check.
  if (name.empty() || UINickNamePopupModel::CheckedSpecialCharacter(name)) {
    Toast(LocalizeManager::Localize("Localize_Toast_70"));
    return;
  }
  // Read once, so the limits tested are also the ones named in the toast.
  const NickNameRules::Range range = NickNameRules::CurrentRange();
  if (!NickNameRules::HasAllowedLength(name, range)) {
    Toast(Format(LocalizeManager::Localize("Localize_Toast_71"), range.shortest, range.longest));
    return;
  }
  UserData& user = Data::User();
  // Both writes come after the last check, so a refused name leaves the profile's name and emblem
  // as they were.
  user.SetNickName(name);
  user.SetEmblemKey(Model->emblemKey);
  // Has to be set before closing, since the state's IsPossibleClose returns it.
  Model->IsPossibleClose = true;
  CloseThenConfirm(*Model);
}

void UINickNamePopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UINickNamePopupModel, UINickNamePopupView>::OnEvent(msg);
  if (msg.Msg != "OnEmblemSelect" || !Model || !IsType<std::string>(msg.InParams)) return;
  const std::string& key = Cast<std::string>(msg.InParams)->item1;
  // The key comes from a message, so it is checked against the table before the draft takes it; an
  // unknown one leaves the selection as it was.
  if (!IsEmblem(key)) {
    Log::WarnOnce("NickNameEmblem:" + key, "NickName: the emblem \"" + key + "\" has no row; ignored");
    return;
  }
  Model->emblemKey = key;
  // The redraw hands the new key to every emblem shown, so the old selection is updated along with
  // the new one.
  if (UINickNamePopupView* view = View()) view->OnRefresh();
}

}  // namespace qm
