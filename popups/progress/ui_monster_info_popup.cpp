/*
 * Shows one monster's name, description and icon, looked up in the static table by a key. The
 * state takes that key from its opening parameters into the model, and the view reads the row
 * through the model on each redraw. The view works in two steps: LoadFields stores the widget
 * paths, and Awake later binds them.
 */
#include "popups/progress/ui_monster_info_popup.h"

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/table_data.h"
#include "data/table_monster.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// The order is shared with paths_: LoadFields fills and Awake binds by the same index, so an entry
// moved here must move there too.
constexpr const char* kFields[4] = {"TextTitle", "ImageIcon", "TextDesc", "ButtonClose"};

void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

}  // namespace

// Without the base call the callback would be lost, since this overload itself stores just the
// key.
void UIMonsterInfoPopupModel::OnEnter(std::string key, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  monsterKey = std::move(key);
}

bool UIMonsterInfoPopupView::LoadFields(const Fields& fields) {
  for (int i = 0; i < 4; ++i) paths_[i] = fields.String(kFields[i]);
  return UIBasePopupView<UIMonsterInfoPopupModel>::LoadFields(fields);
}

void UIMonsterInfoPopupView::Awake() {
  UIBasePopupView<UIMonsterInfoPopupModel>::Awake();
  TextTitle = BindPath<Label>(*this, paths_[0], kFields[0]);
  ImageIcon = BindPath<Image>(*this, paths_[1], kFields[1]);
  TextDesc = BindPath<Label>(*this, paths_[2], kFields[2]);
  ButtonClose = BindPath<ButtonEx>(*this, paths_[3], kFields[3]);
  // The button lives in this view's own tree and dies with it.
  if (ButtonEx* close = ButtonClose.Get()) close->onClick().AddListener([] { UIStateManager::Send(EventName::ClosePopup); });
}

void UIMonsterInfoPopupView::OnEnter(UIMonsterInfoPopupModel& model) {
  UIBasePopupView<UIMonsterInfoPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIMonsterInfoPopupView::OnRefresh() {
  // A redraw before a model is attached has no key to look up and leaves the widgets as they are.
  if (!Model) return;
  const TableMonsterData* row = TableData::GetTableMonsterData(Model->monsterKey);
  if (!row) Log::WarnOnce("monster_info." + Model->monsterKey, "Monster info: no Monster row \"" + Model->monsterKey + "\"");
  SetText(TextTitle, row ? LocalizeManager::Localize(row->name_key) : std::string());
  SetText(TextDesc, row ? LocalizeManager::Localize(row->desc_key) : std::string());
  const Sprite* icon = row ? ResourceManager::GetSprite(row->small_icon_name) : nullptr;
  if (Image* image = ImageIcon.Get()) image->SetSprite(icon);
  // Without its sprite the popup shows without the icon rather than an empty frame.
  SetShown(ImageIcon, icon != nullptr);
}

void UIMonsterInfoPopupState::OnEnterModel() {
  UIPopupSubState<UIMonsterInfoPopupModel, UIMonsterInfoPopupView>::OnEnterModel();
  // The popup is opened with an empty callback, so nothing is reported back on closing.
  if (IsType<std::string>(StateParams)) Model->OnEnter(Cast<std::string>(StateParams)->item1, PopupCallback());
}

}  // namespace qm
