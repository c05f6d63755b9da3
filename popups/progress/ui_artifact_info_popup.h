// The artifact information popup: one artifact's texts, the next level's
// gain, and its three payments: buying it with gold, starting its timed
// upgrade with gold (one upgrade runs in the whole profile), and finishing a
// running upgrade at once with gems. Collecting a due upgrade, or one paid to
// finish, is asked of the screen that owns the popup ("OnArtifactLevelUpReward "),
// which raises the level.
#pragma once

#include <memory>
#include <string>

#include "app/timer.h"
#include "data/artifact_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "popups/progress/collection_popup_parts.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_artifact.h"
#include "ui/widgets/widget.h"

namespace qm {

class UIArtifactInfoPopupModel : public PopupModel {
 public:
  qm::ArtifactData* ArtifactData = nullptr;  // the profile's record
  collection::PaymentHandle payment = std::make_shared<collection::Payment>();

  using PopupModel::OnEnter;
  void OnEnter(qm::ArtifactData* runeData);
  // The upgrade starts now; false while another one runs.
  bool OnRuneUpgrade();
};

class UIArtifactInfoPopupView : public UIWidgetOf<UIBasePopupView<UIArtifactInfoPopupModel>> {
 public:
  Slot<UIArtifact> Artifact;
  Slot<Label> TextRuneName, TextRuneGrade, TextRuneDesc, TextRuneConceptDesc;
  Slot<Label> TextUpgradeValuePer, TextUpgradeReward, TextUpgradeCost;
  Slot<GameObject> GoIncraseFrame, GoAvailableFrame;
  Slot<Button> ButtonUpgrade;
  Slot<Image> ImageUpgradeButtonBG;
  Slot<GameObject> GoDirectUpgradeButton;
  Slot<Label> TextDirectUpgradeCost;
  Slot<GameObject> GoCompleteUpgradeButton, GoNotAvailableFrame, GoBuyButton, GoLockFrame, GoMaxFrame;
  Slot<Label> TextMaxLevel, TextBuyPrice;
  Slot<Image> ImageBuyPrice;
  Slot<Label> TextArenaLock, TextUpgradeTime;
  // The controls the template binds to the handlers.
  Slot<Button> ButtonDirectUpgrade, ButtonCompleteUpgrade, ButtonBuy, ButtonClose;

  void OnEnter(UIArtifactInfoPopupModel& model) override;
  void OnRefresh() override;
  void OnReflashButton();
  void OnArtifactTimerEvent(double elapsed);
  void OnExit() override;

  void OnUpgradeClick();
  void OnDirectUpgradeClick();
  void OnUpgradeComplete();
  void OnBuyClick();
  void OnCloseClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Attach();
  void Detach();
  std::string attachedKey_;
};

// "OpenArtifactInfoPopup": EventParam<ArtifactData*>.
class UIArtifactInfoPopupState : public UIPopupSubState<UIArtifactInfoPopupModel, UIArtifactInfoPopupView> {
 public:
  std::string popupName = "UIArtifactInfoPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEnterModel() override;
  void OnEvent(EventMessage& msg) override;
};

// Collect or finish-now of an artifact's running upgrade, shared with the
// upgrade cell of the artifact list: a due upgrade is collected at once; a
// running one is paid in gems (nothing when the price has fallen to 0) and
// then collected; any other artifact sends nothing. A payment out holds off
// a second one until it answers.
void CollectArtifactUpgradeNow(qm::ArtifactData& artifact);
// The timer keyed by the artifact, started for the rest of its upgrade when no
// screen has started it yet (never stopped here: the workshop shares it);
// null when the upgrade does not run or is due.
Timer* ArtifactUpgradeTimer(const qm::ArtifactData& artifact);
void FinishArtifactUpgradeNow(qm::ArtifactData& artifact, const collection::PaymentHandle& payment);

}  // namespace qm
