/*
 * Shows a whole reward at once and may offer extra gold for watching an ad. The model copies the
 * items and draws the offer; the view deals the cards one by one, then waits for a click or, with
 * an offer, runs a countdown that ends the popup. A successful ad closes it too and opens the
 * reward popup with the bonus, handing the confirm action on as that popup's close action. The
 * flag isEnded keeps the popup from ending twice, and the token opening tells late ad answers that
 * their popup is gone.
 */
#include "popups/pvp_offers_settings/ui_reward_summary_popup.h"

#include <cmath>

#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "foundation/util_chance.h"
#include "services/log_manager.h"
#include "services/purchase_manager.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm {
namespace {

// Awake binds these by one running index: five transforms, an image, three labels, three buttons
// and a last transform. The order here and there must stay the same.
constexpr const char* kFields[] = {"GoButtonPanel", "GoSkipButton",  "GoAdsButton",   "GoAdsNormal",
                                   "GoAdsSpecial",  "SliderCool",    "TextAdsNormal", "TextAdsSpecial",
                                   "TextTouch",     "ButtonConfirm", "ButtonSkip",    "ButtonAds",
                                   "GoAdsOffer"};

// The boxes that make the offer, with their day's counter, limit and rates.
struct OfferRow {
  // The counter is a pointer to member, so one row serves both for reading the day's count and for
  // raising it on the current user data.
  eRewardType type;
  int UserData::*counter;
  std::string_view limitKey, rateKey;
};
constexpr OfferRow kOffers[] = {
    {eRewardType::SilverBox, &UserData::adsCardSilverAdsRewardCount,
     "DefineValue_BM_SUMMERY_SILVERBOX_GOLD_ADS_WATCH_DAILY_LIMIT", "DefineValueList_BM_SUMMERY_SILVERBOX_ADS_GOLDRATE"},
    {eRewardType::BronzeBox, &UserData::adsCardBronzeAdsRewardCount,
     "DefineValue_BM_SUMMERY_BRONZEBOX_GOLD_ADS_WATCH_DAILY_LIMIT", "DefineValueList_BM_SUMMERY_BRONZEBOX_ADS_GOLDRATE"},
    {eRewardType::WoodBox, &UserData::adsCardWoodAdsRewardCount,
     "DefineValue_BM_SUMMERY_WOODBOX_GOLD_ADS_WATCH_DAILY_LIMIT", "DefineValueList_BM_SUMMERY_WOODBOX_ADS_GOLDRATE"},
};

// Null means that this kind of reward makes no offer. The rows are constants, so the pointer stays
// good.
const OfferRow* OfferOf(eRewardType type) {
  for (const OfferRow& row : kOffers)
    if (row.type == type) return &row;
  return nullptr;
}

// Points into the list given, so it must not be used after that list is changed. Only the first
// gold item counts for the bonus, even if there are more.
RewardData* FirstGold(std::vector<RewardData>& list) {
  for (RewardData& item : list)
    if (item.rewardType == eRewardType::Gold) return &item;
  return nullptr;
}

void Show(const Ref<Transform>& part, bool shown) {
  if (Transform* t = part.Get()) t->gameObject().SetActive(shown);
}

}  // namespace

// --- the model ---

int UIGetRewardSummaryPopupModel::BonusGold(float gold, float rate) {
  // A hair below the product: 100 x 1.1 is 110, not the float's 110.000002.
  const double total = std::ceil(double(gold) * double(rate) - 1e-4);
  // Gives the extra gold alone, not the new total: 100 at a rate of 1.1 makes 110 and returns 10.
  // Fractions go up in the player's favour, so 25 at 1.5 is 37.5, becomes 38 and returns 13.
  return int(total) - int(gold);
}

void UIGetRewardSummaryPopupModel::OnEnter(RewardData& reward, const LogData* logGoldMultiData, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // A new token for each entry. The model can be used again, and replacing the token makes the
  // weak pointers held by an earlier opening's ad request expire.
  opening = std::make_shared<int>(0);
  isEnded = false;
  RewardList.clear();
  // The items are copied, so clearing RewardList on exit leaves the reward's own contents alone. A
  // reward without contents is laid out as the one item.
  if (std::vector<RewardData>* contents = reward.GetRewardList(); contents && !contents->empty())
    RewardList = *contents;
  else
    RewardList.push_back(reward);
  // Must follow the filling of RewardList, because the bonus is worked out from the gold found in
  // it.
  OnEnterAds(reward);
  LogGoldMultiData.reset();
  if (logGoldMultiData) LogGoldMultiData = LogData::Create(*logGoldMultiData);
  IsPossibleClose = false;
  isAnimation = true;
}

void UIGetRewardSummaryPopupModel::OnEnterAds(const RewardData& reward) {
  // The offer is cleared before the first early return. AdsGold at 0 makes IsAds false, so
  // whichever condition fails below, the popup runs without an ad.
  AdsGold = 0;
  AdsGoldRate = 0;
  IsSpecialAdsGold = false;
  rewardTiming = reward.rewardTiming;
  rewardType = reward.rewardType;
  if (!Util::IsProbability01(RandomStream::Game, TableData::GetDefineValue("DefineValue_BM_SUMMERY_GOLD_ADS_OPEN_PROBABILITY")))
    return;
  const std::vector<float>* tiers = TableData::GetDefineValueList("DefineValueList_BM_SUMMERY_GOLD_ADS_OPEN_TIER_PROBABILITY");
  // The tier is drawn before the box kind is looked up, so the game's random stream moves on even
  // for a reward that makes no offer. Without a tier list the first rate is used.
  const int tier = tiers ? Util::Probability01Index(RandomStream::Game, *tiers) : 0;
  const OfferRow* row = OfferOf(reward.rewardType);
  if (!row) return;
  if (TableData::GetDefineValue(row->limitKey) < float(Data::User().*row->counter)) return;
  const std::vector<float>* rates = TableData::GetDefineValueList(row->rateKey);
  // The tier and rate lists are separate table values, so a tier beyond the end of the rates drops
  // the offer instead of reading past the list.
  if (!rates || tier < 0 || size_t(tier) >= rates->size()) return;
  AdsGoldRate = (*rates)[size_t(tier)];
  // Without gold among the items AdsGold stays 0 and there is no offer, although a rate was found.
  if (RewardData* gold = FirstGold(RewardList); gold && AdsGoldRate > 0)
    AdsGold = float(BonusGold(gold->amount, AdsGoldRate));
  AdsCurTime = 0;
  // The last rate is the special one: with three rates that is tier 2, since 2 + 1 equals the
  // size.
  IsSpecialAdsGold = size_t(tier) + 1 == rates->size();
  AdsMaxCool = TableData::GetDefineValue("DefineValue_BM_SUMMERY_COLLTIME_SECOND");
}

bool UIGetRewardSummaryPopupModel::IsAds() const {
  // The view asks this again at each step instead of keeping the answer; the offer needs both the
  // finished upgrade tutorial and a bonus above zero.
  return Data::Game().IsTutorialComplete(eTutorialType::CardUpgrade) && AdsGold > 0;
}

std::optional<RewardData> UIGetRewardSummaryPopupModel::GetAdsGoldRewardData() {
  RewardData* gold = FirstGold(RewardList);
  if (!gold) return std::nullopt;
  // The day's count goes up here, when the bonus is really made, and not when the ad is asked for.
  // A failed ad or a list without gold uses up nothing.
  if (const OfferRow* row = OfferOf(rewardType)) ++(Data::User().*row->counter);
  if (rewardTiming == eRewardTiming::WinReward) Data::Game().IsArenaClearAdsGoldWatch = true;
  // A copy: the list keeps what the box gave.
  RewardData bonus = gold->Clone();
  bonus.SetRewardTiming(eRewardTiming::CardPackGoldBonus);
  // The amount is replaced by the bonus alone, because the gold on show was granted earlier.
  bonus.amount = AdsGold;
  return bonus;
}

void UIGetRewardSummaryPopupModel::OnExit() {
  PopupModel::OnExit();
  Data::Game().ReflashCardData();
  RewardList.clear();
}

// --- the view ---

bool UIGetRewardSummaryPopupView::LoadFields(const Fields& fields) {
  cardPaths_ = fields.StringList("RewardCardList");
  paths_.clear();
  for (const char* name : kFields) paths_.push_back(fields.String(name));
  return UIBasePopupView<UIGetRewardSummaryPopupModel>::LoadFields(fields);
}

void UIGetRewardSummaryPopupView::Awake() {
  UIBasePopupView<UIGetRewardSummaryPopupModel>::Awake();
  RewardCardList.clear();
  for (const std::string& path : cardPaths_) RewardCardList.push_back(BindPath<UIBaseRewardCard>(*this, path, "RewardCardList"));
  if (paths_.size() < std::size(kFields)) return;
  size_t i = 0;
  for (Ref<Transform>* part : {&GoButtonPanel, &GoSkipButton, &GoAdsButton, &GoAdsNormal, &GoAdsSpecial})
    *part = BindPath<Transform>(*this, paths_[i], kFields[i]), ++i;
  SliderCool = BindPath<Image>(*this, paths_[i], kFields[i]), ++i;
  for (Ref<Label>* label : {&TextAdsNormal, &TextAdsSpecial, &TextTouch})
    *label = BindPath<Label>(*this, paths_[i], kFields[i]), ++i;
  ButtonConfirm = BindPath<Button>(*this, paths_[i], kFields[i]), ++i;
  ButtonSkip = BindPath<Button>(*this, paths_[i], kFields[i]), ++i;
  ButtonAds = BindPath<Button>(*this, paths_[i], kFields[i]), ++i;
  GoAdsOffer = BindPath<Transform>(*this, paths_[i], kFields[i]), ++i;
  // The buttons are in this view's own tree and go with it.
  if (Button* b = ButtonConfirm.Get()) b->onClick().AddListener([this] { OnConfirmClick(); });
  if (Button* b = ButtonSkip.Get()) b->onClick().AddListener([this] { OnEnd(); });
  if (Button* b = ButtonAds.Get()) b->onClick().AddListener([this] { OnAdsClick(); });
}

void UIGetRewardSummaryPopupView::OnEnter(UIGetRewardSummaryPopupModel& model) {
  UIBasePopupView<UIGetRewardSummaryPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIGetRewardSummaryPopupView::OnExit() {
  Engine::Get().tasks().StopTag(AppearAnimKey);
  Engine::Get().tasks().StopTag(AdsAnimKey);
}

void UIGetRewardSummaryPopupView::OnRefresh() {
  if (!Model) return;
  // Cards are hidden first because the dealing below turns on only as many as there are items;
  // others would keep showing an earlier reward.
  for (const Ref<UIBaseRewardCard>& card : RewardCardList) SetShown(card, false);
  TaskScheduler& tasks = Engine::Get().tasks();
  tasks.StopTag(AppearAnimKey);
  tasks.StopTag(AdsAnimKey);
  const bool ads = Model->IsAds();
  if (Image* slider = SliderCool.Get()) {
    slider->SetFillAmount(0);
    slider->gameObject().SetActive(ads);
  }
  Show(GoButtonPanel, true);
  Show(GoAdsOffer, ads);
  Show(GoAdsButton, ads);
  Show(GoSkipButton, ads);
  Show(GoAdsSpecial, ads && Model->IsSpecialAdsGold);
  Show(GoAdsNormal, ads && !Model->IsSpecialAdsGold);
  const std::string rate = Format("X{0:0.#}", Model->AdsGoldRate);
  for (const Ref<Label>& text : {TextAdsNormal, TextAdsSpecial})
    if (Label* t = text.Get()) t->SetText(rate);
  SetShown(TextTouch, !ads);

  // The position is shared with the loop's closure so that it lasts from one pass to the next.
  auto index = std::make_shared<size_t>(0);
  Engine::Get().tasks().StartLoop(
      [this, index] {
        std::vector<RewardData>& list = Model->RewardList;
        const size_t i = (*index)++;
        // Ends at whichever runs out first, so items beyond the number of card slots are not
        // shown. The pass after the last card finishes the dealing, which leaves one more pause
        // before the buttons change.
        if (i >= list.size() || i >= RewardCardList.size()) {
          CompleteAnim();
          return Wait::Done();
        }
        if (UIBaseRewardCard* card = RewardCardList[i].Get()) {
          card->gameObject().SetActive(true);
          card->OnEnter(&list[i]);
          card->OnPlayOpen();
        }
        return Wait::Seconds(kDealSeconds);
      },
      TaskOptions{TaskSegment::Unscaled, std::string(AppearAnimKey), &gameObject()});
}

void UIGetRewardSummaryPopupView::CompleteAnim() {
  // Reached both from the end of the dealing and from a click during it. Stopping the loop and
  // filling the cards in at once makes both ways end in the same picture, without the opening
  // effect for cards not yet dealt.
  if (!Model) return;
  Engine::Get().tasks().StopTag(AppearAnimKey);
  std::vector<RewardData>& list = Model->RewardList;
  for (size_t i = 0; i < RewardCardList.size() && i < list.size(); ++i) {
    if (UIBaseRewardCard* card = RewardCardList[i].Get()) {
      card->gameObject().SetActive(true);
      card->OnEnter(&list[i]);
    }
  }
  Model->isAnimation = false;
  // With an offer the button panel goes away and the countdown starts only now, so the dealing
  // takes no time from the player's choice.
  if (Model->IsAds()) {
    Show(GoButtonPanel, false);
    StartCountdown();
  }
}

// AdsCurTime is not reset here. After a failed ad the countdown goes on from where it stopped: at
// 2 of 5 seconds, 3 remain.
void UIGetRewardSummaryPopupView::StartCountdown() {
  Engine::Get().tasks().StopTag(AdsAnimKey);
  Engine::Get().tasks().StartLoop(
      [this] {
        UIGetRewardSummaryPopupModel& m = *Model;
        if (m.AdsCurTime >= m.AdsMaxCool) {
          if (Image* slider = SliderCool.Get()) slider->SetFillAmount(1);
          OnEnd();
          return Wait::Done();
        }
        // Unscaled time keeps the countdown running whatever the game's time scale is.
        m.AdsCurTime += float(Engine::Get().time().unscaledDeltaTime);
        if (Image* slider = SliderCool.Get()) slider->SetFillAmount(m.AdsMaxCool > 0 ? m.AdsCurTime / m.AdsMaxCool : 1);
        return Wait::Frame();
      },
      TaskOptions{TaskSegment::Unscaled, std::string(AdsAnimKey), &gameObject()});
}

void UIGetRewardSummaryPopupView::OnConfirmClick() {
  if (!Model || Model->isEnded) return;
  // The first click during the dealing only completes it. With an offer on show this button does
  // nothing more; the popup then ends by the skip button, the countdown or the ad.
  if (Model->isAnimation)
    CompleteAnim();
  else if (!Model->IsAds())
    OnEnd();
}

void UIGetRewardSummaryPopupView::OnEnd() {
  if (!Model || Model->isEnded) return;
  Engine::Get().tasks().StopTag(AdsAnimKey);
  // Set before the confirm action runs, so that if the action leads back here the second call
  // returns at once. The action is also moved out first and so runs once.
  Model->isEnded = true;
  std::function<void()> confirm = std::move(Model->Callback.onConfirmCallback);
  Model->Callback.onConfirmCallback = nullptr;
  if (confirm) confirm();
  Model->IsPossibleClose = true;
  UIStateManager::Send(EventName::ClosePopup);
}

void UIGetRewardSummaryPopupView::OnAdsClick() {
  if (!Model || Model->isEnded || !Model->IsAds() || Model->isAnimation) return;
  // The countdown is held while the ad is on, or it could end the popup before the answer comes.
  Engine::Get().tasks().StopTag(AdsAnimKey);
  std::weak_ptr<int> opening = Model->opening;
  UIGetRewardSummaryPopupModel* model = Model;
  // The request gets a log record of its own, so the model keeps the one it has.
  std::unique_ptr<LogData> record = Model->LogGoldMultiData ? LogData::Create(*Model->LogGoldMultiData) : nullptr;
  PurchaseManager::Instance().OnAdsPurchase(
      [this, model, opening](eResult result) {
        // An answer after the popup ended (skipped, run out, closed) is not ours.
        if (opening.expired() || model->isEnded || Model != model) return;
        OnAdsResult(result);
      },
      std::move(record));
}

void UIGetRewardSummaryPopupView::OnAdsResult(eResult result) {
  // A success without gold to build on is treated like a failure: the popup stays open and the
  // countdown resumes.
  std::optional<RewardData> bonus = result == eResult::Success ? Model->GetAdsGoldRewardData() : std::nullopt;
  if (!bonus) {
    StartCountdown();
    return;
  }
  Engine::Get().tasks().StopTag(AdsAnimKey);
  UIGetRewardSummaryPopupModel& model = *Model;
  // The model is marked ended and the confirm action taken out before ClosePopup is sent, as
  // closing may empty the model. The reward popup is opened after that and runs the action when it
  // closes, so the flow behind waits for the bonus to be shown.
  model.isEnded = true;
  model.IsPossibleClose = true;
  std::function<void()> confirm = std::move(model.Callback.onConfirmCallback);
  model.Callback.onConfirmCallback = nullptr;
  UIStateManager::Send(EventName::ClosePopup);
  UIStateManager::Send(EventName::OpenRewardPopup, std::move(*bonus), PopupCallback().SetCloseCallback(std::move(confirm)));
  UIStateManager::Send(EventName::CheckRewardPopupLockClose);
}

// --- the state ---

void UIGetRewardSummaryPopupState::OnEnterModel() {
  if (!Model) Model = std::make_unique<UIGetRewardSummaryPopupModel>();
  using Log_ = std::shared_ptr<LogData>;
  const ParamSet& p = StateParams;
  RewardData reward;
  // Points into the state's parameters, which keep the record alive; the model makes its own copy
  // in OnEnter. Parameters of another shape leave a default reward, no record and no callbacks.
  const LogData* log = nullptr;
  PopupCallback callback;
  if (IsType<RewardData>(p)) {
    reward = Cast<RewardData>(p)->item1;
  } else if (IsType<RewardData, PopupCallback>(p)) {
    reward = Cast<RewardData, PopupCallback>(p)->item1;
    callback = Cast<RewardData, PopupCallback>(p)->item2;
  } else if (IsType<RewardData, Log_, PopupCallback>(p)) {
    auto* set = Cast<RewardData, Log_, PopupCallback>(p);
    reward = set->item1;
    log = set->item2.get();
    callback = set->item3;
  }
  Model->OnEnter(reward, log, std::move(callback));
}

void UIGetRewardSummaryPopupState::OnEnter() {
  UIPopupSubState<UIGetRewardSummaryPopupModel, UIGetRewardSummaryPopupView>::OnEnter();
  // Read after the base class has entered the model, since the offer is drawn there. The
  // impression is reported only when an offer is really shown and the opener gave a log record.
  const LogData* held = Model ? Model->LogGoldMultiData.get() : nullptr;
  if (!held || !Model->IsAds()) return;
  const TableLogEventData* row = held->TableLogEventData();
  if (!row) return;
  // The opener's sub name picks the event, so a sub name "Box" gives
  // "LogEvent_Encounter_AD_RV_Box". A key without a table row is not sent.
  const std::string key = std::string("LogEvent_Encounter_AD_RV") + "_" + row->subName;
  if (TableData::GetTableLogEventData(key)) LogManager::SendEventADImpression(LogData::Create(key).get());
}

void UIGetRewardSummaryPopupState::OnExit() {
  // Dropped before the base exit, so an ad answer that arrives from here on finds its token
  // expired and touches neither the model nor the view.
  if (Model) Model->opening.reset();
  UIPopupSubState<UIGetRewardSummaryPopupModel, UIGetRewardSummaryPopupView>::OnExit();
  UIStateManager::Send(EventName::OnRefreshGoods);
  UIStateManager::Send(EventName::OnCardReflash);
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

}  // namespace qm
