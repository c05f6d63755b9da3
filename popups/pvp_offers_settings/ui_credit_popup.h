// The credits popup: a fixed page of its template (the team and the
// libraries and fonts the game is built with, with their licences), opened
// from the options popup.
#pragma once

#include <string_view>

#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UICreditPopupModel : public PopupModel {};

class UICreditPopupView : public UIBasePopupView<UICreditPopupModel> {
 public:
  // Everything shown is the template's own localised labels.
  void OnRefresh() override {}
};

class UICreditPopupState : public UIPopupSubState<UICreditPopupModel, UICreditPopupView> {
 public:
  std::string_view PopupName() const override { return "UICreditPopup"; }
};

}  // namespace qm
