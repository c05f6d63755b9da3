/*
 * Turns a zero-based list index into a level and draws that level's quest row. OnEnter looks up
 * the table row, and OnRefresh redraws the widgets from the level and the player's record, so it
 * has to run again after a claim changes that record. A press on the claim button changes no data
 * here: OnRewardClick either sends the level on as a message or shows a toast with the reason for
 * refusing.
 */
#include "ui/widgets/ui_level_quest_frame.h"

#include <cmath>

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/data.h"
#include "data/localize_names.h"
#include "data/table_data.h"
#include "data/table_progress.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "foundation/number_format.h"
#include "ui/short_texts.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/notice_dot.h"
#include "ui/widgets/reward_draws.h"
#include "ui/widgets/widget_messages.h"

namespace qm {

// Each level's cost is truncated before it is added, so costs of 10.7 and 20.9 for levels 2 and 3
// give 30, not 31. The loop starts at 2, which makes the total for level 1 zero.
std::string UILevelQuestFrame::ExpText(int atLevel) {
  const UserData& user = Data::User();
  int64_t total = 0;
  for (int l = 2; l <= atLevel; ++l) total += int64_t(std::trunc(user.GetLevelUserExp(l)));
  return ShortTexts::Experience(total);
}

// Index 0 is level 1. A level without a table row leaves TableQuestData null, and that null is
// what makes OnRefresh and OnRewardClick do nothing.
void UILevelQuestFrame::OnEnter(int index) {
  level = index + 1;
  TableQuestData = TableData::GetTableLevelQuestDataWithLevel(level);
  if (TableQuestData) RefreshCellView();
}

void UILevelQuestFrame::OnRefresh() {
  if (!TableQuestData) return;
  RewardData = RewardDraws::LevelQuest(level);
  if (Label* text = TextLevel.get()) text->SetText(std::to_string(level));
  if (Label* exp = TextExp.get()) exp->SetText(ExpText(level));
  if (UIRewardSmallCard* card = RewardSmallCard.get()) {
    // The order matters. The card's OnEnter keeps the received flag and draws with it, so the flag
    // is cleared first; OnEnter also enables the button and drops the callbacks, so those are set
    // afterwards.
    card->SetRewardedActive(false);
    // The card keeps this pointer to the row's own member, so the row must stay alive as long as
    // the card uses it.
    card->OnEnter(&RewardData);
    card->SetButtonEnable(false);
    // The press callback runs before the card looks at isButtonEnable, so the name popover opens
    // although the button was just turned off.
    card->SetPressCallback([](UIBaseRewardCard& pressed) {
      if (pressed.RewardData) WidgetMessages::Popover(LocalizeNames::LocalizeName(*pressed.RewardData));
    });
  }
  const UserData& user = Data::User();
  const bool claimed = user.IsUserLevelQuestRewarded(level);
  GoDoneButton.SetActive(claimed);
  // Claim order and arena are not part of this test, so a press on a lit button can still end in a
  // toast.
  const bool claimable = user.level >= level && !claimed;
  if (qm::Image* button = ImageButton.get())
    button->SetSprite(ResourceManager::SpriteName(claimable ? eButtonSprite::Yellow : eButtonSprite::Gray));
  SetNotice(NoticeIcon, claimable);
  if (Label* text = TextButton.get()) text->SetText(LocalizeManager::Localize("Localize_Common_76"));
}

void UILevelQuestFrame::OnRewardClick() {
  if (!TableQuestData) return;
  const UserData& user = Data::User();
  // The first test that matches chooses the reason shown. Claims go in level order: with 3 rewards
  // taken, level 4 passes since 3 + 1 is not below 4, while level 5 is refused.
  if (user.IsUserLevelQuestRewarded(level)) WidgetMessages::Toast("Localize_Toast_3");
  else if (user.level < level) WidgetMessages::Toast("Localize_Toast_4");
  else if (user.levelQuestRewardedNum + 1 < level) WidgetMessages::Toast("Localize_Toast_18");
  else if (RewardData.IsRewardArena()) UIStateManager::Send("OnLevelQuestRewardClick", level);
  else WidgetMessages::Toast("Localize_Toast_25", RewardData.GetRewardArena());
}

void UILevelQuestFrame::OnCloseClick() { UIStateManager::Send("ClosePopup"); }

bool UILevelQuestFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "RewardSmallCard", RewardSmallCard);
  ReadSlot(fields, "TextLevel", TextLevel);
  ReadSlot(fields, "TextExp", TextExp);
  ReadSlot(fields, "GoButton", GoButton);
  ReadSlot(fields, "ImageButton", ImageButton);
  ReadSlot(fields, "TextButton", TextButton);
  ReadSlot(fields, "GoLockContent", GoLockContent);
  ReadSlot(fields, "ImageLockContentIcon", ImageLockContentIcon);
  ReadSlot(fields, "GoDoneButton", GoDoneButton);
  ReadSlot(fields, "NoticeIcon", NoticeIcon);
  ReadSlot(fields, "RewardButton", RewardButton);
  return fields.ok();
}

void UILevelQuestFrame::Awake() {
  UIWidgetOf<RecyclingCell>::Awake();
  // A row whose RewardButton has no path gets no click handler.
  if (!RewardButton.path.empty()) BindClick(RewardButton, [this] { OnRewardClick(); });
}

}  // namespace qm
