/*
 * Runs two popups that trade a watched video for a benefit: an extra share of a collected reward,
 * or the confirm action handed in by the opener. In each, the state prepares the model, the view
 * binds its widgets and starts a delay, and the state's IsPossibleClose answers false until the
 * model's flag is set. A tap on the video button goes to PurchaseManager, whose answer may arrive
 * after the popup has gone. The answer therefore carries a weak token of its opening, and the
 * model is touched only while that token lives.
 */
#include "popups/progress/ui_town_video_offers.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "data/resource_sprites.h"
#include "data/table_data.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/util_chance.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/purchase_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// The position ties three places together: LoadFields stores the path of name i in paths_[i], and
// Awake binds that same index to a widget of a fixed type. Moving a name here means moving its
// line in Awake too.
constexpr const char* kMultiFields[6] = {"ImageRewardIcon", "TextAmount", "GoAdMulti", "GoAdThree", "AnimationClose",
                                         "ButtonAds"};
constexpr const char* kHireFields[2] = {"AnimationClose", "ButtonAds"};
constexpr const char* kDoubleChance = "DefineValue_BM_GOODS_MINE_ADCHANGE_DOUBLE_PPROBABILITY";

// The multiply records by the currency collected; other rewards are not logged.
const char* MultiplyLog(eRewardType type, bool watch) {
  if (type == eRewardType::Gold)
    return watch ? "LogEvent_Watch_AD_RV_Multiply_IdleGold" : "LogEvent_Encounter_AD_RV_Multiply_IdleGold";
  if (type == eRewardType::Gem)
    return watch ? "LogEvent_Watch_AD_RV_Multiply_IdleGem" : "LogEvent_Encounter_AD_RV_Multiply_IdleGem";
  // Callers must test for null: the video request then goes out with an empty LogRecord, and the
  // impression is not sent at all.
  return nullptr;
}

// Whole amounts without decimals, others with up to two.
std::string AmountText(float amount) {
  if (std::floor(amount) == amount) return std::to_string(static_cast<long long>(amount));
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", amount);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

}  // namespace

// Works on its own copy of the reward, so marking the timing and replacing the amount leave the
// caller's record alone. The rate is drawn anew at each call: 2 when the chance from the table
// hits, otherwise 3.
void UIIdleCurrencyMultiAdChancePopupModel::OnEnter(const qm::RewardData& reward, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  IsPossibleClose = false;
  RewardData = reward;
  RewardData.SetRewardTiming(eRewardTiming::IdleMultiply);
  rewardRate = Util::IsProbability01(RandomStream::Game, TableData::GetDefineValue(kDoubleChance)) ? 2.f : 3.f;
  // Takes the collected part out again, leaving only what the video adds: 100 collected at rate 3
  // gives 300 - 100 = 200, and at rate 2 it gives 100.
  RewardData.amount = rewardRate * RewardData.amount - RewardData.amount;
}

// Keeps only the paths; Awake turns them into widgets, so this has to run first.
bool UIIdleCurrencyMultiAdChancePopupView::LoadFields(const Fields& fields) {
  for (int i = 0; i < 6; ++i) paths_[i] = fields.String(kMultiFields[i]);
  return UIBasePopupView<UIIdleCurrencyMultiAdChancePopupModel>::LoadFields(fields);
}

void UIIdleCurrencyMultiAdChancePopupView::Awake() {
  UIBasePopupView<UIIdleCurrencyMultiAdChancePopupModel>::Awake();
  ImageRewardIcon = BindPath<Image>(*this, paths_[0], kMultiFields[0]);
  TextAmount = BindPath<Label>(*this, paths_[1], kMultiFields[1]);
  GoAdMulti = BindPath<Transform>(*this, paths_[2], kMultiFields[2]);
  GoAdThree = BindPath<Transform>(*this, paths_[3], kMultiFields[3]);
  AnimationClose = BindPath<AnimationPlayer>(*this, paths_[4], kMultiFields[4]);
  ButtonAds = BindPath<Button>(*this, paths_[5], kMultiFields[5]);
  // Added at waking rather than in OnEnter, where each further opening of the same view would add
  // another listener and one tap would ask for several videos.
  if (Button* ads = ButtonAds.Get()) ads->onClick().AddListener([this] { OnAdsClick(); });
}

void UIIdleCurrencyMultiAdChancePopupView::OnEnter(UIIdleCurrencyMultiAdChancePopupModel& model) {
  UIBasePopupView<UIIdleCurrencyMultiAdChancePopupModel>::OnEnter(model);
  // Both rate marks are hidden first, so one left from an earlier opening cannot stay up if
  // OnRefresh finds no model; OnRefresh then shows the one that fits.
  SetShown(GoAdMulti, false);
  SetShown(GoAdThree, false);
  OnRefresh();
  closeDelay_.Start(KeyIdleCurrencyCloseAnim, kCloseDelay, AnimationClose, [this] {
    if (Model) Model->IsPossibleClose = true;
  });
}

void UIIdleCurrencyMultiAdChancePopupView::OnExit() {
  UIBasePopupView<UIIdleCurrencyMultiAdChancePopupModel>::OnExit();
  // Ends the delay together with the opening, so that its callback does not unlock a later one and
  // a pending video answer finds its token expired.
  closeDelay_.Stop();
}

void UIIdleCurrencyMultiAdChancePopupView::OnRefresh() {
  if (!Model) return;
  // Anything that is not gems is drawn with the gold icon, including the empty reward of an
  // opening with unknown parameters.
  const eRewardType coin = Model->RewardData.rewardType == eRewardType::Gem ? eRewardType::Gem : eRewardType::Gold;
  if (Image* icon = ImageRewardIcon.Get()) icon->SetSprite(ResourceSprites::GetSprite(coin));
  if (Label* amount = TextAmount.Get()) amount->SetText(AmountText(Model->RewardData.amount));
  // The two marks exclude each other: a rate of 2 shows GoAdMulti, a rate of 3 shows GoAdThree.
  SetShown(GoAdMulti, Model->rewardRate <= 2);
  SetShown(GoAdThree, Model->rewardRate > 2);
}

void UIIdleCurrencyMultiAdChancePopupView::OnAdsClick() {
  if (!Model) return;
  // Taken at the tap, so the answer is matched to this opening and not to whichever one is up when
  // it arrives. The callback captures no view, only this token and the model pointer, which it may
  // use only after the expiry check.
  std::weak_ptr<int> opening = closeDelay_.Token();
  UIIdleCurrencyMultiAdChancePopupModel* model = Model;
  const char* record = MultiplyLog(model->RewardData.rewardType, true);
  PurchaseManager::Instance().OnAdsPurchase(
      [opening, model](eResult result) {
        if (result != eResult::Success) return;
        if (opening.expired()) {
          Log::Info("A video answer reached the multiply offer after it had closed; nothing is granted");
          return;
        }
        // The video may end before the delay does, and ClosePopup would then meet a popup that
        // still answers that it cannot close. The reward is copied out before the close for the
        // same reason as the payment in the carpenter offer.
        model->IsPossibleClose = true;
        RewardData reward = model->RewardData;
        UIStateManager::Send(EventName::ClosePopup);
        UIStateManager::Send(EventName::OpenRewardPopup, std::move(reward));
      },
      record ? LogData::Create(record) : LogRecord());
}

void UIIdleCurrencyMultiAdChancePopupState::OnEnterModel() {
  UIPopupSubState<UIIdleCurrencyMultiAdChancePopupModel, UIIdleCurrencyMultiAdChancePopupView>::OnEnterModel();
  // One parameter means no callback was given, so an empty one is passed on.
  if (IsType<RewardData>(StateParams)) {
    Model->OnEnter(Cast<RewardData>(StateParams)->item1, PopupCallback());
  } else if (IsType<RewardData, PopupCallback>(StateParams)) {
    const auto* set = Cast<RewardData, PopupCallback>(StateParams);
    Model->OnEnter(set->item1, set->item2);
  } else {
    // Nothing to multiply: an empty offer that may be closed at once.
    Log::Warning("\"OpenIdleCurrencyMultiAdsChancePopup\" with parameters of another shape offers nothing");
    // OnEnter comes first because it resets IsPossibleClose to false and recomputes the amount;
    // the two lines below would be lost if they ran before it.
    Model->OnEnter(RewardData(), PopupCallback());
    Model->RewardData.amount = 0;
    Model->IsPossibleClose = true;
  }
}

void UIIdleCurrencyMultiAdChancePopupState::OnEnter() {
  UIPopupSubState<UIIdleCurrencyMultiAdChancePopupModel, UIIdleCurrencyMultiAdChancePopupView>::OnEnter();
  // Without its template the popup could never be closed: it may be at once.
  if (!View()) Model->IsPossibleClose = true;
  // Sent once on entry, whether or not a video is watched later, and only for gold and gems.
  if (const char* record = MultiplyLog(Model->RewardData.rewardType, false))
    LogManager::SendEventADImpression(LogData::Create(record).get());
}

bool UIHireCarpenterAdPopupView::LoadFields(const Fields& fields) {
  for (int i = 0; i < 2; ++i) paths_[i] = fields.String(kHireFields[i]);
  return UIBasePopupView<UIHireCarpenterAdPopupModel>::LoadFields(fields);
}

void UIHireCarpenterAdPopupView::Awake() {
  UIBasePopupView<UIHireCarpenterAdPopupModel>::Awake();
  AnimationClose = BindPath<AnimationPlayer>(*this, paths_[0], kHireFields[0]);
  ButtonAds = BindPath<Button>(*this, paths_[1], kHireFields[1]);
  if (Button* ads = ButtonAds.Get()) ads->onClick().AddListener([this] { OnAdsClick(); });
}

void UIHireCarpenterAdPopupView::OnEnter(UIHireCarpenterAdPopupModel& model) {
  UIBasePopupView<UIHireCarpenterAdPopupModel>::OnEnter(model);
  closeDelay_.Start(KeyHireCarpenterAdCloseAnim, kCloseDelay, AnimationClose, [this] {
    if (Model) Model->IsPossibleClose = true;
  });
}

void UIHireCarpenterAdPopupView::OnExit() {
  UIBasePopupView<UIHireCarpenterAdPopupModel>::OnExit();
  closeDelay_.Stop();
}

// Follows the same token rule as the multiply offer, but grants nothing itself: the benefit is
// whatever the opener's confirm action does.
void UIHireCarpenterAdPopupView::OnAdsClick() {
  if (!Model) return;
  std::weak_ptr<int> opening = closeDelay_.Token();
  UIHireCarpenterAdPopupModel* model = Model;
  PurchaseManager::Instance().OnAdsPurchase(
      [opening, model](eResult result) {
        if (result != eResult::Success) return;
        if (opening.expired()) {
          Log::Info("A video answer reached the carpenter offer after it had closed; nothing is paid");
          return;
        }
        model->IsPossibleClose = true;
        // Taken before the close, which may reuse the model for another opening.
        std::function<void()> pay = model->Callback.onConfirmCallback;
        UIStateManager::Send(EventName::ClosePopup);
        // The opener may have given no confirm action, and calling an empty std::function throws.
        if (pay) pay();
      },
      LogData::Create("LogEvent_Watch_AD_RV_HireCarpenter"));
}

void UIHireCarpenterAdPopupState::OnEnterModel() {
  UIPopupSubState<UIHireCarpenterAdPopupModel, UIHireCarpenterAdPopupView>::OnEnterModel();
  // This model has no entry step of its own to reset the flag, so a model used before would still
  // hold true and the popup could be closed at once.
  Model->IsPossibleClose = false;
}

void UIHireCarpenterAdPopupState::OnEnter() {
  UIPopupSubState<UIHireCarpenterAdPopupModel, UIHireCarpenterAdPopupView>::OnEnter();
  // The delay that sets this flag is started by the view, so without a view nothing else would set
  // it.
  if (!View()) Model->IsPossibleClose = true;
  LogManager::SendEventADImpression(LogData::Create("LogEvent_Encounter_AD_RV_HireCarpenter").get());
}

}  // namespace qm
