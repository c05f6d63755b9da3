// One row of the level-quest list: the level, the experience it takes from
// level 1, its reward, and a claim button lit while the reward can be taken.
// The popup claims on "OnLevelQuestRewardClick".
#pragma once

#include "data/reward_data.h"
#include "engine/ui/recycling_list.h"
#include "ui/notice_icon.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm {

struct TableLevelQuestData;

class UILevelQuestFrame : public UIWidgetOf<RecyclingCell> {
 public:
  qm::RewardData RewardData;  // the row's reward, refilled from the level's draw
  const qm::TableLevelQuestData* TableQuestData = nullptr;
  int level = 0;
  Slot<UIRewardSmallCard> RewardSmallCard;
  Slot<Label> TextLevel;
  Slot<Label> TextExp;
  Slot<GameObject> GoButton;
  Slot<qm::Image> ImageButton;
  Slot<Label> TextButton;
  Slot<GameObject> GoLockContent;
  Slot<qm::Image> ImageLockContentIcon;
  Slot<GameObject> GoDoneButton;
  Slot<UINoticeIcon> NoticeIcon;

  void OnEnter(int index);
  void RefreshCellView() override { OnRefresh(); }
  void OnRefresh();
  void OnRewardClick();
  void OnCloseClick();

  // "EXP\n" and the experience from level 1 to `level`.
  static std::string ExpText(int level);

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Slot<qm::Button> RewardButton;
};

}  // namespace qm
