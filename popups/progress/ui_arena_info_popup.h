// The arena information popup: one arena's number, the kinds of box a won
// battle there may give with their chances (the card-pack booster's better
// table when it is owned), the experience a win gives (the experience
// booster's share included; hidden at 0) and the monsters met there. It
// changes nothing.
#pragma once

#include <string>
#include <vector>

#include "data/reward_data.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_reward_card.h"
#include "ui/widgets/ui_unit_small_icon.h"
#include "ui/widgets/widget.h"

namespace qm {

struct ArenaData;
struct TableGiftData;

class UIArenaInfoPopupModel : public PopupModel {
 public:
  qm::ArenaData* ArenaData = nullptr;
  const qm::TableGiftData* TableGiftData = nullptr;
  qm::RewardData RewardExp{eRewardType::Exp, 0, "", eRewardCondition::Arena};
  // One reward per kind of the gift row, as the cards show them.
  std::vector<qm::RewardData> Rewards;

  using PopupModel::OnEnter;
  void OnEnter(qm::ArenaData* arenaData, PopupCallback callback);
  // The chance of a kind in the gift row; 0 for a kind the row lacks.
  float GetRewardProbability(eRewardType type) const;
};

class UIArenaInfoPopupView : public UIWidgetOf<UIBasePopupView<UIArenaInfoPopupModel>> {
 public:
  Slot<Label> TextTitle;
  std::vector<Slot<UIRewardSmallCard>> RewardSmallCards;
  Slot<UIRewardSmallCard> RewardSmallCardExp;
  std::vector<Slot<UIMonsterSmallIcon>> MonsterSmallIcons;
  Slot<GameObject> GoNoticeText, GoNotCardText;
  Slot<Button> ButtonClose;

  void OnEnter(UIArenaInfoPopupModel& model) override;
  void OnRefresh() override;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

// "OpenArenaInfoPopup": EventParam<ArenaData*> (the road's arena row); other
// parameters leave the popup as it was.
class UIArenaInfoPopupState : public UIPopupSubState<UIArenaInfoPopupModel, UIArenaInfoPopupView> {
 public:
  std::string popupName = "UIArenaInfoPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEnterModel() override;
};

}  // namespace qm
