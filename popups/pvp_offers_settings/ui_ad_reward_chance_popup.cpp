/*
 * Offers one reward for a watched video. The state unpacks its parameters into a model that it
 * keeps between openings, and the view draws from that model. The model's IsPossibleClose flag
 * holds the popup open until the delay ends, a video succeeds or the view turns out to be missing.
 * A successful video closes this popup first and then passes the reward on to the reward popup.
 */
#include "popups/pvp_offers_settings/ui_ad_reward_chance_popup.h"

#include <utility>

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/resource_sprites.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/collection_extensions.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/purchase_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"

namespace qm {

// Only the paths are kept here; Awake turns them into live references.
bool UIAdRewardChancePopupView::LoadFields(const Fields& fields) {
  descPath_ = fields.String("TextDesc");
  amountPath_ = fields.String("TextAmount");
  iconPath_ = fields.String("ImageIcon");
  closePath_ = fields.String("AnimationClose");
  adsPath_ = fields.String("ButtonAds");
  return UIBasePopupView<UIAdRewardChancePopupModel>::LoadFields(fields);
}

void UIAdRewardChancePopupView::Awake() {
  UIBasePopupView<UIAdRewardChancePopupModel>::Awake();
  TextDesc = BindPath<Label>(*this, descPath_, "TextDesc");
  TextAmount = BindPath<Label>(*this, amountPath_, "TextAmount");
  ImageIcon = BindPath<Image>(*this, iconPath_, "ImageIcon");
  AnimationClose = BindPath<AnimationPlayer>(*this, closePath_, "AnimationClose");
  ButtonAds = BindPath<Button>(*this, adsPath_, "ButtonAds");
  // Added in Awake rather than OnEnter, so reopening the popup does not stack a second listener.
  if (Button* ads = ButtonAds.Get()) ads->onClick().AddListener([this] { OnAdsClick(); });
}

void UIAdRewardChancePopupView::OnEnter(UIAdRewardChancePopupModel& model) {
  UIBasePopupView<UIAdRewardChancePopupModel>::OnEnter(model);
  OnRefresh();
  closeDelay_.Start(KeyChanceCloseAnim, kCloseDelay, AnimationClose, [this] {
    if (Model) Model->IsPossibleClose = true;
  });
}

void UIAdRewardChancePopupView::OnExit() { closeDelay_.Stop(); }

void UIAdRewardChancePopupView::OnRefresh() {
  if (!Model) return;
  const bool townLocked = Data::Game().IsLockContents(eLockContentsType::TavredelTab);
  // Drawn anew on each refresh, so the advice may change while the popup is open. A locked town
  // picks from two keys, an open one from three.
  const std::string key = ListExtensions::Random(RandomStream::Cosmetic, townLocked ? Model->DescKeys : Model->DescKeyAll);
  if (Label* desc = TextDesc.Get()) desc->SetText(LocalizeManager::Localize(key));
  if (Image* icon = ImageIcon.Get()) icon->SetSprite(ResourceSprites::SpriteIconName(Model->RewardData));
  if (Label* amount = TextAmount.Get()) amount->SetText(std::to_string(int(Model->RewardData.amount)));
}

void UIAdRewardChancePopupView::OnAdsClick() {
  if (!Model) return;
  // Held weakly, so the answer can tell whether this opening still lives; the raw model pointer is
  // read only after that check.
  std::weak_ptr<int> opening = closeDelay_.Token();
  UIAdRewardChancePopupModel* model = Model;
  PurchaseManager::Instance().OnAdsPurchase(
      [opening, model](eResult result) {
        // A failed or cancelled video leaves the popup as it was, with nothing counted.
        if (result != eResult::Success) return;
        if (opening.expired()) {
          Log::Info("A video answer reached the ad chance after it had closed; nothing is granted");
          return;
        }
        // Copied before the close is sent, so the grant no longer depends on the model.
        RewardData reward = model->RewardData;
        reward.SetRewardTiming(eRewardTiming::PopupAdChance);
        // A video may end before the delay does; without this the state would still refuse the
        // close.
        model->IsPossibleClose = true;
        UIStateManager::Send(EventName::ClosePopup);
        // Counted before the reward popup opens, so its save holds the count with the grant.
        Data::User().adsChanceRewardCount += 1;
        UIStateManager::Send(EventName::OpenRewardPopup, std::move(reward));
      },
      LogData::Create("LogEvent_Watch_AD_RV_Popup_Chance"));
}

void UIAdRewardChancePopupState::OnEnterModel() {
  if (!Model) Model = std::make_unique<UIAdRewardChancePopupModel>();
  if (IsType<RewardData>(StateParams)) {
    Model->OnEnter(PopupCallback());
    Model->RewardData = Cast<RewardData>(StateParams)->item1;
  } else if (IsType<RewardData, PopupCallback>(StateParams)) {
    const auto* set = Cast<RewardData, PopupCallback>(StateParams);
    Model->OnEnter(set->item2);
    Model->RewardData = set->item1;
  } else {
    Log::Warning("\"OpenAdRewardChancePopup\" with parameters of another shape offers nothing");
    Model->OnEnter(PopupCallback());
    // The model is reused, so an earlier opening's reward has to be cleared.
    Model->RewardData = RewardData();
  }
  // Without this reset, the true left by the last opening would skip the delay.
  Model->IsPossibleClose = false;
}

void UIAdRewardChancePopupState::OnEnter() {
  UIPopupSubState<UIAdRewardChancePopupModel, UIAdRewardChancePopupView>::OnEnter();
  // Without its template the popup could never be closed: it may be at once.
  if (!View()) Model->IsPossibleClose = true;
  LogManager::SendEventADImpression(LogData::Create("LogEvent_Encounter_AD_RV_Popup_Chance").get());
}

}  // namespace qm
