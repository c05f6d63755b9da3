// The monster information popup: one arena monster's name, icon and
// description, read from the static tables; it changes nothing and closes
// through "ClosePopup" (the back key or its close button).
#pragma once

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/zv_button.h"

namespace qm {

class UIMonsterInfoPopupModel : public PopupModel {
 public:
  std::string monsterKey;  // a key of the Monster table

  using PopupModel::OnEnter;
  void OnEnter(std::string key, PopupCallback callback);
};

class UIMonsterInfoPopupView : public UIBasePopupView<UIMonsterInfoPopupModel> {
 public:
  Ref<Label> TextTitle, TextDesc;
  Ref<Image> ImageIcon;
  Ref<ButtonEx> ButtonClose;

  void OnEnter(UIMonsterInfoPopupModel& model) override;
  // A key without its row draws empty texts and no icon (logged once).
  void OnRefresh() override;

  // "TextTitle", "ImageIcon", "TextDesc", "ButtonClose": paths from the view.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[4];
};

// "OpenMonsterInfoPopup": EventParam<std::string>, the monster's table key.
class UIMonsterInfoPopupState : public UIPopupSubState<UIMonsterInfoPopupModel, UIMonsterInfoPopupView> {
 public:
  std::string popupName = "UIMonsterInfoPopup";
  std::string_view PopupName() const override { return popupName; }
  // Any other parameters leave the model as it was.
  void OnEnterModel() override;
};

}  // namespace qm
