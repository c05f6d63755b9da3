/*
 * Binds four parts of a card by the paths its template gives, then paints a reward into them.
 * LoadFields must run before Awake, which resolves the stored paths; OnEnter skips whichever part
 * is not bound.
 */
#include "ui/ui_popover_reward_card.h"

#include "data/resource_sprites.h"
#include "engine/assets/fields.h"
#include "foundation/number_format.h"
#include "ui/ui_path.h"

namespace qm {
namespace {

// The order is shared: paths_[i] holds the path for kFields[i], and Awake picks both by the same
// fixed index.
constexpr const char* kFields[4] = {"ImageBG", "ImageIcon", "TextCount", "GoReceived"};

}  // namespace

bool UIPopoverRewardCard::LoadFields(const Fields& fields) {
  for (int i = 0; i < 4; ++i) paths_[i] = fields.String(kFields[i]);
  return fields.ok();
}

void UIPopoverRewardCard::Awake() {
  ImageBG = BindPath<Image>(*this, paths_[0], kFields[0]);
  ImageIcon = BindPath<Image>(*this, paths_[1], kFields[1]);
  TextCount = BindPath<Label>(*this, paths_[2], kFields[2]);
  GoReceived = BindPath<Transform>(*this, paths_[3], kFields[3]);
}

void UIPopoverRewardCard::OnEnter(const RewardData& reward) {
  if (Image* icon = ImageIcon.Get()) icon->SetSprite(ResourceSprites::SpriteIconName(reward));
  if (Image* bg = ImageBG.Get()) bg->SetColor(ResourceSprites::GetColorBGSmall(reward));
  if (Label* count = TextCount.Get()) count->SetText(Format("x{0}", reward.amount));
}

}  // namespace qm
