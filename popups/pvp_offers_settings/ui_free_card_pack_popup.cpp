/*
 * Runs a popup that gives the next card pack of a repeating cycle, free once a cool-down has ended
 * or in return for a watched video. The view draws, starts the video and sends messages; the state
 * checks each take, opens the reward popup and has the model move the cycle on. Cycle index,
 * cool-down start and video count live in the user data, and the model keeps only packs derived
 * from it. LoadFields has to run before Awake, which binds the stored paths, and a take must pass
 * on RewardData before the model replaces it.
 */
#include "popups/pvp_offers_settings/ui_free_card_pack_popup.h"

#include "app/localize_manager.h"
#include "app/timer.h"
#include "app/timer_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/resource_sprites.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/log_parameter.h"
#include "services/purchase_manager.h"
#include "ui/notice_icon.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// The order is a contract: LoadFields fills paths_ by position and Awake binds by the same
// position, so four labels, two images, four transforms and three buttons must stay in this
// sequence.
constexpr const char* kFields[] = {"TextButtonDesc", "TextLastReward", "TextCoolTime",  "TextAdsCount", "ImageReward",
                                   "ImageLastReward", "GoLastReward",  "GoRewardButton", "GoCoolTime",  "GoAdsButton",
                                   "ButtonReward",    "ButtonAds",     "ButtonInfo"};
constexpr std::string_view kGiftKeys = "DefineNameList_FREE_CARDPACK_GIFT_KEYS";
// The layout's places: the cool-down moves aside for the ad button, the
// pack's picture moves down when the last-pack strip is hidden.
constexpr Vector2 kRewardAtLast{0, 100}, kRewardWithStrip{0, 162};
constexpr Vector2 kCoolTimeAlone{0, -313}, kCoolTimeBesideAds{-209, -313};
// Together with the view's address this names the tick handler, so RemoveTick can find what
// OnRefresh added.
constexpr int kTickId = 1;

// A missing part, or one whose transform is not a RectTransform, is left where it is.
void Place(const Ref<Transform>& part, Vector2 at) {
  if (auto* rect = dynamic_cast<RectTransform*>(part.Get())) rect->SetAnchoredPosition(at);
}
void Place(const Ref<Image>& image, Vector2 at) {
  if (Image* i = image.Get())
    if (auto* rect = dynamic_cast<RectTransform*>(&i->transform())) rect->SetAnchoredPosition(at);
}
void Show(const Ref<Transform>& part, bool shown) {
  if (Transform* t = part.Get()) t->gameObject().SetActive(shown);
}

// Used for the first draw and for each tick, so both show the same hours and minutes.
std::string CoolTimeText() {
  return TimeSpanExtensions::ToStringColon(Data::User().GetFreeCardPackRemainTime(),
                                           eTimeSpanFlag::Hour | eTimeSpanFlag::Minute);
}

}  // namespace

// --- the model ---

int UIFreeCardPackPopupModel::CycleLength() {
  // A missing list counts as an empty cycle of length 0, which OnRewardCount turns into index 0.
  const std::vector<std::string>* keys = TableData::GetDefineNameList(kGiftKeys);
  return keys ? int(keys->size()) : 0;
}

void UIFreeCardPackPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  OnEnterRewardData();
}

void UIFreeCardPackPopupModel::OnEnterRewardData() {
  // Read again on each call, because the pack depends on where the profile now stands.
  RewardData = Data::User().GetFreeCardPackRewardData();
  if (!LastRewardData) {
    const std::vector<std::string>* keys = TableData::GetDefineNameList(kGiftKeys);
    // With no keys a default RewardData is stored; the optional is then filled as well, so the
    // table is not asked again.
    LastRewardData = keys && !keys->empty() ? qm::RewardData(keys->back(), 1, eRewardCondition::Arena) : qm::RewardData();
  }
}

void UIFreeCardPackPopupModel::OnRewardCount() {
  UserData& user = Data::User();
  ++user.freeRewardCardPackIndex;
  // With five keys, index 4 becomes 5 and wraps to 0. The same test brings back a negative index,
  // or one left too high by a table that has become shorter.
  if (user.freeRewardCardPackIndex < 0 || user.freeRewardCardPackIndex >= CycleLength()) user.freeRewardCardPackIndex = 0;
  // RewardData still holds the pack just given until this call loads the next one.
  OnEnterRewardData();
}

void UIFreeCardPackPopupModel::OnReward() {
  // Only this path stamps the time. A video take calls OnRewardCount directly, so the running
  // cool-down is not restarted.
  Data::User().freeRewardCardPackTime = UtilTime::Now();
  OnRewardCount();
}

// The index counts from 0: with five keys the last pack is index 4.
bool UIFreeCardPackPopupModel::IsLastReward() const { return Data::User().freeRewardCardPackIndex == CycleLength() - 1; }

bool UIFreeCardPackPopupModel::IsAdsReward() const {
  // Strictly greater, so a limit of 3 admits counts 0, 1 and 2 and refuses at 3: three videos in
  // all.
  return TableData::GetDefineValue("DefineValue_FREE_CARDPACK_REWARD_ADS_LIMIT") >
         float(Data::User().adsFreeRewardCardPackCount);
}

// --- the view ---

bool UIFreeCardPackPopupView::LoadFields(const Fields& fields) {
  // Only the paths are kept here; the objects they lead to are looked up in Awake.
  for (size_t i = 0; i < std::size(kFields); ++i) paths_[i] = fields.String(kFields[i]);
  return UIBasePopupView<UIFreeCardPackPopupModel>::LoadFields(fields);
}

void UIFreeCardPackPopupView::Awake() {
  UIBasePopupView<UIFreeCardPackPopupModel>::Awake();
  size_t i = 0;
  // One running index walks kFields through all the bindings below; each statement binds first and
  // then steps on, so adding or moving one shifts every later field.
  for (Ref<Label>* label : {&TextButtonDesc, &TextLastReward, &TextCoolTime, &TextAdsCount})
    *label = BindPath<Label>(*this, paths_[i], kFields[i]), ++i;
  ImageReward = BindPath<Image>(*this, paths_[i], kFields[i]), ++i;
  ImageLastReward = BindPath<Image>(*this, paths_[i], kFields[i]), ++i;
  for (Ref<Transform>* part : {&GoLastReward, &GoRewardButton, &GoCoolTime, &GoAdsButton})
    *part = BindPath<Transform>(*this, paths_[i], kFields[i]), ++i;
  ButtonReward = BindPath<Button>(*this, paths_[i], kFields[i]), ++i;
  ButtonAds = BindPath<Button>(*this, paths_[i], kFields[i]), ++i;
  ButtonInfo = BindPath<Button>(*this, paths_[i], kFields[i]), ++i;
  // The buttons are in this view's own tree and go with it.
  if (Button* b = ButtonReward.Get()) b->onClick().AddListener([this] { OnRewardClick(); });
  if (Button* b = ButtonAds.Get()) b->onClick().AddListener([this] { OnAdsRewardClick(); });
  if (Button* b = ButtonInfo.Get()) b->onClick().AddListener([this] { OnInfoClick(); });
}

void UIFreeCardPackPopupView::OnEnter(UIFreeCardPackPopupModel& model) {
  UIBasePopupView<UIFreeCardPackPopupModel>::OnEnter(model);
  OnRefresh();
}

// The shared timer can outlive this popup, so the handler has to be taken off when the view
// leaves.
void UIFreeCardPackPopupView::OnExit() { RemoveTick(); }

void UIFreeCardPackPopupView::RemoveTick() {
  // The key alone tells which handler is meant, so the null callback is enough here and the lambda
  // need not be stored. Without a timer there is nothing to remove.
  if (Timer* timer = TimerManager::Instance().GetTimer(KeyFreeCardPackTimer))
    timer->RemoveEvent(TimerEvent::Keyed(this, kTickId, nullptr));
}

// Redraws everything from the model and the profile, so it can be called after any change. It ends
// in one of three states: the take button, the cool-down alone, or the cool-down with the ad
// button beside it.
void UIFreeCardPackPopupView::OnRefresh() {
  if (!Model) return;
  UserData& user = Data::User();
  const int hours = TableData::GetDefineInt("DefineValue_FREE_CARDPACK_REWARD_COOL_HOUR");
  if (Label* desc = TextButtonDesc.Get()) desc->SetText(Format(LocalizeManager::Localize("Localize_Common_176"), hours));
  if (Image* image = ImageReward.Get()) image->SetSprite(ResourceSprites::SpriteIconName(Model->RewardData));
  // When the next pack is itself the cycle's last, a strip announcing the last pack would show the
  // same thing twice, so it is hidden and the picture takes its place.
  if (Model->IsLastReward()) {
    Show(GoLastReward, false);
    Place(ImageReward, kRewardAtLast);
  } else {
    Show(GoLastReward, true);
    Place(ImageReward, kRewardWithStrip);
    if (Image* last = ImageLastReward.Get())
      last->SetSprite(Model->LastRewardData ? ResourceSprites::SpriteIconName(*Model->LastRewardData) : std::string());
    // The two numbers are the packs already taken in this cycle and the index of the last: with
    // five keys and index 2 they are 2 and 4.
    if (Label* text = TextLastReward.Get())
      text->SetText(Format(LocalizeManager::Localize("Localize_Common_175"), user.freeRewardCardPackIndex,
                           UIFreeCardPackPopupModel::CycleLength() - 1));
  }
  // All three parts are hidden first, so nothing from the previous state stays on when the
  // branches below show theirs.
  Show(GoRewardButton, false);
  Show(GoCoolTime, false);
  Show(GoAdsButton, false);
  // Comes before the early return, so a pack that is ready leaves no tick behind, and before
  // AddEvent, so repeated refreshes do not pile up handlers.
  RemoveTick();
  if (user.IsFreeCardPackReward()) {
    Show(GoRewardButton, true);
    return;
  }
  Show(GoCoolTime, true);
  // Put back to the middle each time, since an earlier refresh may have moved it aside for the ad
  // button.
  Place(GoCoolTime, kCoolTimeAlone);
  // Written at once, so the label is right before the first tick and also when no timer exists.
  if (Label* text = TextCoolTime.Get()) text->SetText(CoolTimeText());
  if (Timer* timer = TimerManager::Instance().GetTimer(KeyFreeCardPackTimer)) {
    // The handler holds its own reference to the label instead of the view, and tests it on each
    // tick before writing.
    Ref<Label> label = TextCoolTime;
    timer->AddEvent(TimerEvent::Keyed(this, kTickId, [label](double) {
      if (Label* text = label.Get()) text->SetText(CoolTimeText());
    }));
  }
  if (Model->IsAdsReward()) {
    Place(GoCoolTime, kCoolTimeBesideAds);
    Show(GoAdsButton, true);
    if (Label* count = TextAdsCount.Get())
      count->SetText(Format("({0} / {1})", user.adsFreeRewardCardPackCount,
                            TableData::GetDefineInt("DefineValue_FREE_CARDPACK_REWARD_ADS_LIMIT")));
    // Sent by each refresh that shows the ad button, not once per opening.
    LogManager::SendEventADImpression(LogData::Create("LogEvent_Encounter_AD_RV_FreeCardPack").get());
  }
}

void UIFreeCardPackPopupView::OnRewardClick() { UIStateManager::Send(EventName::OnFreeCardPackRewardClick); }

void UIFreeCardPackPopupView::OnAdsRewardClick() {
  // Tested again at the click, because the screen may be older than the profile: the limit may be
  // used up, or the cool-down may have ended and a free pack be waiting.
  if (!Model || !Model->IsAdsReward() || Data::User().IsFreeCardPackReward()) return;
  PurchaseManager::Instance().OnAdsPurchase(
      [](eResult result) {
        // Only a successful result asks for the pack, and the state does the giving. The callback
        // captures nothing, so it does not need this view when the video ends.
        if (result == eResult::Success) UIStateManager::Send(EventName::OnFreeCardPackAdsRewardClick);
      },
      LogData::Create("LogEvent_Watch_AD_RV_FreeCardPack"));
}

void UIFreeCardPackPopupView::OnInfoClick() {
  if (!Model) return;
  Image* image = ImageReward.Get();
  // The popover is placed at the pack's picture, or at the zero position when there is no picture.
  const Vector3 at = image ? image->transform().position() : Vector3{};
  UIStateManager::Send(EventName::OnPopover, PopoverRewardInfoParam::Create(Model->RewardData, at, -1, 0));
}

// --- the state ---

void UIFreeCardPackPopupState::OnEvent(EventMessage& msg) {
  // The base class handles the message first; the takes below then rely on the model being there.
  UIPopupSubState<UIFreeCardPackPopupModel, UIFreeCardPackPopupView>::OnEvent(msg);
  if (!Model) return;
  if (msg.Msg == EventName::OnFreeCardPackRewardClick) {
    OnFreeTake();
  } else if (msg.Msg == EventName::OnFreeCardPackAdsRewardClick) {
    OnAdsTake();
  } else if (msg.Msg == EventName::OnFreeCardPackRewardState) {
    if (UIFreeCardPackPopupView* view = View()) view->OnRefresh();
  }
}

void UIFreeCardPackPopupState::OnFreeTake() {
  // A pack before its time is no take, whatever sent the message.
  if (!Data::User().IsFreeCardPackReward()) {
    Log::Warning("A free card pack was asked for during its cool-down; nothing is given");
    return;
  }
  std::shared_ptr<LogData> log(LogData::Create("LogEvent_Watch_AD_RV_GoldMulitply_FreePack"));
  // Must go out before OnReward, which overwrites RewardData with the next pack; the other way
  // round the player would be shown the wrong one.
  UIStateManager::Send(EventName::OpenRewardPopup, Model->RewardData, std::move(log));
  Model->OnReward();
  // The arena screen arms its cool-down timer, which this popup's count then follows.
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
  // Drawn last, when the index and the cool-down start have changed, so the popup turns from the
  // take button to the count.
  if (UIFreeCardPackPopupView* view = View()) view->OnRefresh();
}

void UIFreeCardPackPopupState::OnAdsTake() {
  UserData& user = Data::User();
  // The limit is tested here too, since the message arrives only after the video and may come from
  // another sender.
  if (!Model->IsAdsReward()) {
    Log::Warning("An ad card pack past the day's limit; nothing is given");
    return;
  }
  std::unique_ptr<LogData> event = LogData::Create("LogEvent_Get_FreeCardPackReward");
  // The gift key is read while the index still points at the pack being given.
  event->SetParameters(LogParameter<>::Create("LogParameter_RewardName", user.GetFreeCardPackGiftKey()));
  LogManager::SendEvent(event.get());
  // Counted before the refresh below, which decides from this number whether the ad button is
  // shown again.
  ++user.adsFreeRewardCardPackCount;
  std::shared_ptr<LogData> log(LogData::Create("LogEvent_Watch_AD_RV_GoldMulitply_FreePack"));
  UIStateManager::Send(EventName::OpenRewardPopup, Model->RewardData, std::move(log));
  Model->OnRewardCount();
  if (UIFreeCardPackPopupView* view = View()) view->OnRefresh();
}

void UIFreeCardPackPopupState::OnExit() {
  UIPopupSubState<UIFreeCardPackPopupModel, UIFreeCardPackPopupView>::OnExit();
  // Takes made while the popup was open may have changed what these notices should show, so they
  // are renewed on leaving.
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::FreeCardPack);
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::ArenaTab);
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

}  // namespace qm
