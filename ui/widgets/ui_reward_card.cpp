/*
 * Draws a reward record either as a full-size face or as a small card, and handles presses on the
 * small one. OnEnter stores the caller's pointer and, if the record can be shown, runs OnRefresh,
 * which may be called again after the record changes. The full-size card switches between one face
 * per item type and a plain icon face. The small card adds a received state on top of its normal
 * look, and OnRewardCardClick decides whether a press goes to a callback, a message or a toast.
 */
#include "ui/widgets/ui_reward_card.h"

#include <cmath>

#include "app/resource_manager.h"
#include "data/resource_sprites.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/reward_data.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "foundation/number_format.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/notice_dot.h"
#include "ui/widgets/widget_messages.h"

namespace qm {

// --- UIBaseRewardCard

void UIBaseRewardCard::OnPlayOpen() {
  if (AnimationPlayer* open = OpenAnimation.get()) open->OnPlayActive();
}

bool UIBaseRewardCard::LoadFields(const Fields& fields) {
  ReadSlot(fields, "OpenAnimation", OpenAnimation);
  return fields.ok();
}

namespace {

// A face that only shows the item: no lock, no grey-out, no clicks.
void ShowPlainFace(IUICard& face, BaseCardData* record) {
  // The switches are set before OnEnter so that the face's first draw already follows them;
  // UISkin, for one, reads isLockActive while drawing.
  face.SetLockActive(false);
  face.isGrayScaleEnable = false;
  face.SetClickEnable(false);
  face.OnEnter(record);
}

}  // namespace

// --- UIRewardItemCard

void UIRewardItemCard::OnEnter(qm::RewardData* reward) {
  // The pointer is stored before the check, so it is replaced even when ShowForRecord refuses the
  // record and nothing is redrawn.
  RewardData = reward;
  if (ShowForRecord(reward)) OnRefresh();
}

// Draws the icon face. It serves reward types without a face of their own and also stands in when
// an item's face cannot be filled.
void UIRewardItemCard::ShowGoods() {
  GoGoods.SetActive(true);
  if (!RewardData) return;
  if (qm::Image* icon = ImageIcon.get()) {
    icon->SetSprite(ResourceSprites::SpriteIconName(*RewardData));
    icon->SetNativeSize();
  }
  if (qm::Image* bg = ImageBG.get()) bg->SetColor(ResourceSprites::GetColorBGSmall(*RewardData));
  if (qm::Image* outline = ImageOutline.get()) outline->SetColor(ResourceSprites::GetColorOutlineSmall(*RewardData));
}

void UIRewardItemCard::OnRefresh() {
  // The icon face is hidden and each item face is shown or hidden by type before anything is
  // filled, so a reused card does not keep the face of its last reward. With no reward the type is
  // None, and the card ends up empty.
  GoGoods.SetActive(false);
  const eRewardType type = RewardData ? RewardData->rewardType : eRewardType::None;
  SetShown(Card.get(), type == eRewardType::Card);
  SetShown(Rune.get(), type == eRewardType::Artifact);
  SetShown(Building.get(), type == eRewardType::Building);
  SetShown(Skin.get(), type == eRewardType::Skin);
  SetShown(Buff.get(), type == eRewardType::Buff);
  if (!RewardData) return;
  GameData& game = Data::Game();
  const std::string& key = RewardData->key;
  // An item the profile lacks would leave the item face with what it drew
  // last: the icon face shows instead.
  auto lacking = [&](Component* face) {
    // The face may be null here, because callers test the record and the slot together.
    SetShown(face, false);
    ShowGoods();
  };
  switch (type) {
    case eRewardType::Card: {
      qm::CardData* found = nullptr;
      // Cards are searched in the player's own list, and the first entry with the key wins. Null
      // entries are skipped.
      for (const auto& card : Data::User().cardDataList)
        if (card && card->Key == key) {
          found = card.get();
          break;
        }
      UICard* face = Card.get();
      if (!found || !face) return lacking(face);
      // OnEnter fills the face first; the parts that show the player's progress and the lock are
      // turned off afterwards, leaving the card itself.
      face->OnEnter(found);
      face->SetTrophyActive(false);
      face->SetMPActive(false);
      face->SetLockActive(false);
      face->SetCardProgressActive(false);
      return;
    }
    case eRewardType::Artifact: {
      ArtifactData* found = game.GetArtifactData(key);
      UIArtifact* face = Rune.get();
      if (!found || !face) return lacking(face);
      face->OnEnter(found);
      face->SetLevelActive(false);
      return;
    }
    case eRewardType::Building: {
      BuildingData* found = game.GetBuildingData(key);
      UIBuilding* face = Building.get();
      if (!found || !face) return lacking(face);
      face->OnEnter(*found);
      return;
    }
    case eRewardType::Skin: {
      SkinData* found = game.GetSkinData(key);
      UISkin* face = Skin.get();
      if (!found || !face) return lacking(face);
      return ShowPlainFace(*face, found);
    }
    case eRewardType::Buff: {
      BuffData* found = game.GetBuffData(key);
      UIBuff* face = Buff.get();
      if (!found || !face) return lacking(face);
      return ShowPlainFace(*face, found);
    }
    default:
      // Types without an item face, such as currencies, need no lookup and go straight to the
      // icon.
      ShowGoods();
  }
}

bool UIRewardItemCard::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Card", Card);
  ReadSlot(fields, "Rune", Rune);
  ReadSlot(fields, "Building", Building);
  ReadSlot(fields, "Skin", Skin);
  ReadSlot(fields, "Buff", Buff);
  ReadSlot(fields, "GoGoods", GoGoods);
  ReadSlot(fields, "ImageIcon", ImageIcon);
  ReadSlot(fields, "ImageBG", ImageBG);
  ReadSlot(fields, "ImageOutline", ImageOutline);
  return UIBaseRewardCard::LoadFields(fields);
}

void UIRewardItemCardWithCount::OnRefresh() {
  UIRewardItemCard::OnRefresh();
  // The base has drawn the face by now. The amount goes in as it stands, unlike in the small
  // card's CountText, which floors it.
  if (Label* count = TextCount.get()) count->SetText(RewardData ? Format("X {0}", RewardData->amount) : "");
}

bool UIRewardItemCardWithCount::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextCount", TextCount);
  return UIRewardItemCard::LoadFields(fields);
}

// --- UIRewardSmallCard

std::string UIRewardSmallCard::CountText(const qm::RewardData& reward) {
  // Boosters and NoAds are not counted in pieces, so they get no number. Other amounts are rounded
  // down: 2.7 shows as x2.
  if (reward.IsBoosterKind() || reward.rewardType == eRewardType::NoAds) return {};
  return Format("x{0}", int64_t(std::floor(reward.amount)));
}

// Resets a card that may have served another reward. Callbacks, a disabled button and a booster
// mark must therefore be set after this call, or they are lost.
void UIRewardSmallCard::OnEnter(qm::RewardData* reward) {
  RewardData = reward;
  onClickCallback = nullptr;
  onPressCallback = nullptr;
  isButtonEnable = true;
  SetShown(BoosterIndicator.get(), false);
  if (ShowForRecord(reward)) OnRefresh();
}

void UIRewardSmallCard::OnRefresh() {
  if (!RewardData) return;
  const qm::RewardData& reward = *RewardData;
  if (qm::Image* icon = ImageIcon.get()) icon->SetSprite(ResourceSprites::SpriteIconName(reward));
  // The item's own frame is painted first, because OnRefreshRewarded may then cover it with the
  // received look.
  SetFrame(ResourceSprites::SpriteBGSmallName(reward), ResourceSprites::GetColorBGSmall(reward),
           ResourceSprites::SpriteOutlineSmallName(reward), ResourceSprites::GetColorOutlineSmall(reward));
  if (Label* count = TextCount.get()) count->SetText(CountText(reward));
  OnRefreshRewarded();
}

// Applies the received look and the notice dot over what OnRefresh drew. It paints the frame only
// for a received reward; the item's own tints come back through OnRefresh.
void UIRewardSmallCard::OnRefreshRewarded() {
  if (isRewardedActive && RewardData) {
    const bool received = RewardData->isRewarded;
    if (received) SetFrame("Img_CardBg_Normal", Color::White(), "Img_CardFrame_Normal", Color::White());
    if (UiColorEffect* effect = EffectIcon.get()) effect->SetFactor(received ? 1 : 0);
    GoRewarded.SetActive(received);
    // The dot needs three things: the received state switched on, a mark on the reward, and
    // isNoticeIconActive. Setting the last flag alone shows nothing.
    SetNotice(NoticeIcon, RewardData->GetNoticeIconMark() != eNoticeMarkType::None && isNoticeIconActive);
  } else {
    GoRewarded.SetActive(false);
    SetNotice(NoticeIcon, false);
  }
}

// Sprite and tint are set together, so a frame never mixes a new sprite with the tint of the
// previous look.
void UIRewardSmallCard::SetFrame(std::string_view bgSprite, Color bgColor, std::string_view outlineSprite,
                                 Color outlineColor) {
  if (qm::Image* bg = ImageBG.get()) {
    bg->SetSprite(bgSprite);
    bg->SetColor(bgColor);
  }
  if (qm::Image* outline = ImageOutline.get()) {
    outline->SetSprite(outlineSprite);
    outline->SetColor(outlineColor);
  }
}

void UIRewardSmallCard::SetCountText(const std::string& text) {
  // Lasts until the next OnRefresh, which writes the reward's own amount again.
  if (Label* count = TextCount.get()) count->SetText(text);
}

void UIRewardSmallCard::SetRewardedActive(bool active) {
  // May be called before a reward is set: OnRefreshRewarded then just hides the mark and the dot.
  isRewardedActive = active;
  OnRefreshRewarded();
}

void UIRewardSmallCard::SetNoticeIconActive(bool active) {
  isNoticeIconActive = active;
  OnRefreshRewarded();
}

void UIRewardSmallCard::SetActiveBooster(eRewardType type) {
  // Call after OnEnter, which hides the indicator.
  if (UIBoosterIndicator* booster = BoosterIndicator.get()) booster->OnEnter(type);
}

// A press callback comes first and skips every check below, including the one for a missing
// reward, so the callback has to test RewardData itself. Without one, the press needs an enabled
// button and a reward, then is refused if the reward was received or the arena test fails.
void UIRewardSmallCard::OnRewardCardClick() {
  if (onPressCallback) {
    Callback press = onPressCallback;  // the callback may re-enter the card
    press(*this);
    return;
  }
  if (!isButtonEnable || !RewardData) return;
  if (RewardData->isRewarded) {
    WidgetMessages::Toast("Localize_Toast_3");
  } else if (RewardData->IsRewardArena()) {
    if (onClickCallback) {
      // Copied because a callback that calls OnEnter sets the member to null, which would destroy
      // the function while it is running.
      Callback click = onClickCallback;
      click(*this);
    } else {
      // The message carries the caller's record itself, not a copy.
      UIStateManager::Send("OnRewardCardClick", RewardData);
    }
  } else {
    WidgetMessages::Toast("Localize_Toast_25", RewardData->GetRewardArena());
  }
}

bool UIRewardSmallCard::LoadFields(const Fields& fields) {
  ReadSlot(fields, "EffectIcon", EffectIcon);
  ReadSlot(fields, "ImageIcon", ImageIcon);
  ReadSlot(fields, "ImageBG", ImageBG);
  ReadSlot(fields, "ImageOutline", ImageOutline);
  ReadSlot(fields, "TextCount", TextCount);
  ReadSlot(fields, "GoRewarded", GoRewarded);
  ReadSlot(fields, "NoticeIcon", NoticeIcon);
  ReadSlot(fields, "BoosterIndicator", BoosterIndicator);
  ReadSlot(fields, "Button", Button);
  // The current value is passed as the default for each flag.
  isRewardedActive = fields.Bool("isRewardedActive", isRewardedActive);
  isNoticeIconActive = fields.Bool("isNoticeIconActive", isNoticeIconActive);
  return UIBaseRewardCard::LoadFields(fields);
}

void UIRewardSmallCard::Awake() {
  UIBaseRewardCard::Awake();
  // The click is bound once for the card's life; isButtonEnable is checked at each press instead
  // of unbinding.
  BindClick(Button, [this] { OnRewardCardClick(); });
}

}  // namespace qm
