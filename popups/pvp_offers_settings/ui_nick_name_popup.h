// The nickname popup: the name and emblem PvP shows. It proposes a reserved
// name when the profile has none, the dice draws another name, a tap on an
// emblem chooses it, and confirm checks the name (NickNameRules), writes name
// and emblem to the profile and closes; until then it cannot be closed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/input_field.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_emblem.h"
#include "ui/zv_button.h"

namespace qm {

class UINickNamePopupModel : public PopupModel {
 public:
  std::string nickName;
  std::string emblemKey;
  // False while open; true just before it closes itself.
  bool IsPossibleClose = false;

  // Loads name and emblem from the profile; proposes a row when it has no name.
  void OnEnter(PopupCallback callback) override;
  // Name and emblem from one random reserved row.
  void ReflashNickToEmblem();
  // The name alone from a random reserved row.
  void ReflashNickName();
  static bool CheckedSpecialCharacter(std::string_view text);
  static bool CheckedCharacterLength(std::string_view text);
};

class UINickNamePopupView : public UIBasePopupView<UINickNamePopupModel> {
 public:
  Ref<qm::InputField> InputField;
  std::vector<Ref<UIEmblem>> Emblems;
  Ref<ButtonEx> ButtonRandom;
  Ref<ButtonEx> ButtonConfirm;

  void OnEnter(UINickNamePopupModel& model) override;
  void OnRefresh() override;
  void OnEndEdit(const std::string& value);
  void OnRandomClick();
  void OnConfirmClick();
  // "InputField", "Emblems" (a list), "ButtonRandom", "ButtonConfirm": paths,
  // plus the popup view's fields.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void ShowName();
  std::string inputPath_, randomPath_, confirmPath_;
  std::vector<std::string> emblemPaths_;
};

class UINickNamePopupState : public UIPopupSubState<UINickNamePopupModel, UINickNamePopupView> {
 public:
  std::string_view PopupName() const override { return "UINickNamePopup"; }
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
  // "OnEmblemSelect" (an emblem key of the table; any other is ignored).
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
