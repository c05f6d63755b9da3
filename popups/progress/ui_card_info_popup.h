// The card information popup: one card's picture, preview video, texts,
// stats with the next level's gain, arena lock and skin, and the start of
// the card upgrade and of the deck's use of the card. It asks the screen
// below before an upgrade or a use ("OnCheckCardUpgrade", "OnCheckCardUse"),
// pays the next level's gold through the payment step and raises the card
// itself on "OnCardUpgrade ", which it hears before the screens below.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/card_data.h"
#include "engine/core/scheduler.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/ui_color_effect.h"
#include "ui/localize_label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_ability.h"
#include "ui/widgets/ui_card_progress.h"
#include "ui/widgets/ui_video_player.h"
#include "ui/widgets/widget.h"

namespace qm {

struct StatViewEntry;

class UICardInfoPopupModel : public PopupModel {
 public:
  qm::CardData* CardData = nullptr;  // the profile's record, owned or not; not owned here
  bool IsCardUpgrade = false;    // upgraded while open
  bool IsCardUse = true;         // the Use button may show

  using PopupModel::OnEnter;
  void OnEnter(qm::CardData* cardData);
  // Exp + the next level's reward, copies - its cost, one level up; false
  // (nothing changed) without a card or a next level's row.
  bool OnCardUpgrade();
  // After the card-upgrade tutorial, until the pages were swiped to the end once.
  bool IsDragFinger() const;
};

// One stat row of the popup: the slot it fills and what it shows.
struct CardStatRow {
  int slot = 0;
  const qm::CardData* card = nullptr;  // whose stats the row reads
  const StatViewEntry* entry = nullptr;
};

// The stat view walk over `slots` rows: a marker entry (stat None naming a
// card key) hands its place on to that card's entries at the shown level;
// a marker whose card is absent, or one the walk already went through (a
// card marking itself, two cards marking each other), is an ordinary row.
// Marked cards are made into `made`, which must outlive the rows.
std::vector<CardStatRow> WalkCardStatRows(const CardData& card, int slots,
                                          std::vector<std::unique_ptr<CardData>>& made);

// Marks of the pager's description page and stat page.
class UICardInfoPopupDescFrame : public Component {};
class UICardInfoPopupStatFrame : public Component {};

class UICardInfoPopupView : public UIWidgetOf<UIBasePopupView<UICardInfoPopupModel>> {
 public:
  Slot<Image> ImageCharacter;
  Slot<Label> TextTrophy, TextName, TextDesc, TextCost, TextCardType, TextCardGrade;
  Slot<Image> ImageCardGrade, ImageCardGradeLegendary;
  Slot<Label> TextCharRole;
  Slot<UICardProgress> CardProgress;
  Slot<GameObject> GoLockFrame;
  Slot<qm::ScrollRect> ScrollRect;
  Slot<qm::ScrollSnap> ScrollSnap;
  Slot<UIVideoPlayer> VideoPlayer;
  Slot<GameObject> GoCharacterInfo;
  Slot<Label> TextCharSlingDesc, TextCharNormalDesc;
  Slot<GameObject> GoSkillInfo;
  Slot<Label> TextCharSkillDesc;
  Slot<GameObject> GoAvailableFrame, GoLevelUpButton, GoLevelMaxButton;
  Slot<Image> ImageUpgradeButtonBG;
  Slot<Label> TextUpgradeGoldCost, TextUpgradeExp;
  Slot<GameObject> GoNotAvailableFrame;
  Slot<Label> TextNotAvailable;
  Slot<Button> ButtonUse;
  std::vector<Slot<UIAbility>> AbilityList;
  Slot<UiColorEffect> EffectCardTrophy;
  Slot<Label> TextCardTrophy;
  Slot<GameObject> GoFinger;
  Slot<Image> ImageEquipSkinButton;
  Slot<Label> TextEquipSkinName;
  // The controls the template binds to the handlers.
  Slot<Button> ButtonUpgrade, ButtonClose, ButtonCardTrophyInfo, ButtonSkin;
  Slot<TextLinkReceiver> DescLinks;

  void OnEnter(UICardInfoPopupModel& model) override;
  void OnRefresh() override;
  void OnExit() override;

  void OnUpgradeClick();
  void OnUseClick();
  void OnCloseClick();
  void OnDescLinkClick(const std::string& token);
  void OnCardTrophyInfoClick();
  void OnSkinButtonClick();

  // The badge tint of a grade (Legend has a badge of its own).
  static Color GradeColor(eGradeType grade);

  // Each field by its name, a path from the view ("AbilityList" a list).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void OnPanelChanged();
  void SetGradeImageColor(eGradeType grade);
  void OnReflashCharacter(const std::string& key);
  void OnReflashSkill(const std::string& key);
  void OnReflashStatAbility();
  void OnReflashButton();
  void ShowRow(UIAbility& row, const CardStatRow& stat);

  std::vector<std::unique_ptr<qm::CardData>> madeCards_;
  int panelListener_ = 0;
  bool listening_ = false;
};

// "OpenCardInfoPopup": EventParam<CardData*>, the profile's card.
class UICardInfoPopupState : public UIPopupSubState<UICardInfoPopupModel, UICardInfoPopupView> {
 public:
  std::string popupName = "UICardInfoPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEnterModel() override;
  void OnEvent(EventMessage& msg) override;
  // Once after any upgrade: "OnCardUpgradeComplete" with the card.
  void OnExit() override;
};

}  // namespace qm
