// The card level-up popup: the presentation of an upgrade already made (the
// card was raised before it opens). The card-count bar drains by the copies
// spent, then each stat counts from the old level's value to the new one.
// It cannot be closed until the presentation ends; a tap skips to the end, the
// next tap closes. It changes nothing in the profile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/card_data.h"
#include "engine/core/scheduler.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_ability.h"
#include "ui/widgets/ui_card.h"
#include "ui/widgets/ui_card_progress.h"
#include "ui/widgets/widget.h"

namespace qm {

class UICardLevelUpPopupModel : public PopupModel {
 public:
  qm::CardData* CardData = nullptr;                 // the upgraded card, the profile's record
  std::unique_ptr<qm::CardData> PrevCardData;       // the same one level lower
  bool IsAnimation = false;
  bool IsPossibleClose = true;

  using PopupModel::OnEnter;
  void OnEnter(qm::CardData* cardData, PopupCallback callback);
};

class UICardLevelUpPopupView : public UIWidgetOf<UIBasePopupView<UICardLevelUpPopupModel>> {
 public:
  static constexpr std::string_view keyCorCardLevelUpEffect = "CorCardLevelUpEffect";
  static constexpr std::string_view keyCorCardLevelUpProgress = "CorCardLevelUpProgress";
  // Frames of the opening clip before the bar drains.
  static constexpr float kProgressFrame = 35;

  Slot<Label> TextCardName;
  Slot<UICard> Card;
  std::vector<Slot<UIAbility>> Abilitys;
  Slot<UICardProgress> CardProgress;
  Slot<GameObject> TextSkip;
  Slot<Button> Frame;  // the full-screen frame that takes the taps

  void OnEnter(UICardLevelUpPopupModel& model) override;
  void OnRefresh() override;
  void OnExit() override;
  // Skips to the end: final bar and values, the popup may close.
  void CompleteAnim();
  void OnFrameClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Routine CorEffect();
  void StartProgress();
  void ShowFinalProgress();
  // The stat rows in the StatIncrease row's order, as many as there are rows.
  std::vector<eStatType> StatTypes() const;
  // Fills row i for a stat; false when the row is missing.
  bool FillRow(size_t i, eStatType type, bool counting);
  void StopTasks();

  std::vector<TaskHandle> valueTasks_;
  size_t nextRow_ = 0;
};

// "OpenCardLevelupPopup": EventParam<CardData*> or EventParam<CardData*, PopupCallback>.
class UICardLevelUpPopupState : public UIPopupSubState<UICardLevelUpPopupModel, UICardLevelUpPopupView> {
 public:
  std::string popupName = "UICardLevelUpPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEnterModel() override;
  bool IsPossibleClose() override { return Model ? Model->IsPossibleClose : IsCanClose; }
  // Then the card tab's notice mark is renewed.
  void OnExit() override;
};

}  // namespace qm
