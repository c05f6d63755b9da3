// The new card popup: a card the player has just received for the first
// time, with its picture, name and what it does in battle. The reward popup
// opens it over the item on show; a click after its opening closes it.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

struct CardData;

class UINewCardPopupModel : public PopupModel {
 public:
  qm::CardData* CardData = nullptr;  // the player's record; not owned
  bool IsPossibleClose = false;

  using PopupModel::OnEnter;
  void OnEnter(qm::CardData* card, PopupCallback callback);
};

class UINewCardPopupView : public UIBasePopupView<UINewCardPopupModel> {
 public:
  Ref<Image> ImageCard;
  Ref<Label> TextName, TextDesc;
  Ref<Button> ButtonFrame;

  void OnEnter(UINewCardPopupModel& model) override;
  void OnRefresh() override;
  // During the opening it runs ten times faster; after it the popup closes.
  void OnFrameClick();

  // The battle-ability text of a character card, the effect text of any
  // other; empty when the row it comes from is missing.
  static std::string DescriptionKey(const qm::CardData& card);

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[4];
};

class UINewCardPopupState : public UIPopupSubState<UINewCardPopupModel, UINewCardPopupView> {
 public:
  std::string_view PopupName() const override { return "UINewCardPopup"; }
  void OnEnterModel() override;
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
};

}  // namespace qm
