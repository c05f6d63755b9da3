/*
 * Runs both mine popups from one template, with MineKind supplying the names, timer key and reward
 * that differ. The view draws either a full store or a filling one; a filling store is redrawn by
 * a realtime timer, whose completion calls OnRefresh to draw it again. Button clicks only send
 * messages, and the state answers them in Collect, which opens the reward popup, restarts the
 * mine, saves and has the view redraw. Collect reads the amount itself, so no message carries a
 * sum.
 */
#include "popups/progress/ui_tavrendel_mine_popups.h"

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "app/timer_manager.h"
#include "data/building_mine_data.h"
#include "data/data.h"
#include "data/table_data.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "foundation/util_chance.h"
#include "popups/progress/collection_popup_parts.h"
#include "services/purchase_manager.h"
#include "ui/notice_icon.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// The shared fields' names, after the kind's three.
constexpr const char* kMineFields[] = {"TextMineTime", "TextTimePerGem", "TextPer",        "ImageMineFill", "GoTime",
                                       "NoticeRewardButton", "AnimationFlash", "EffectFlash", "ButtonReward",
                                       "ButtonAdsReward"};

std::string FloatText(float value) { return Format("{0}", value); }

// An empty Ref is skipped, so a template without this label still draws the rest.
void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

void SetFace(const Ref<Image>& image, eButtonSprite sprite) {
  if (Image* i = image.Get()) i->SetSprite(ResourceManager::GetSprite(sprite));
}

}  // namespace

template <class TModel, const MineKind& K>
bool UITavrendelMinePopupView<TModel, K>::LoadFields(const Fields& fields) {
  // Slots 0 to 2 take the kind's own names and slots 3 to 12 take kMineFields shifted by three, so
  // paths_[3] is "TextMineTime" and paths_[12] is "ButtonAdsReward". A field added to kMineFields
  // needs kFieldCount raised and a matching bind in Awake.
  paths_[0] = fields.String(K.countField);
  paths_[1] = fields.String(K.maxField);
  paths_[2] = fields.String(K.rewardFaceField);
  for (int i = 3; i < kFieldCount; ++i) paths_[i] = fields.String(kMineFields[i - 3]);
  return UIBaseBuildingPopupView<TModel>::LoadFields(fields);
}

template <class TModel, const MineKind& K>
void UITavrendelMinePopupView<TModel, K>::Awake() {
  UIBaseBuildingPopupView<TModel>::Awake();
  // Each bind must use the index its path was stored under in LoadFields; the name beside it is
  // the same field's name. Swapping two indices would bind a widget to another field's path.
  TextMineCount = BindPath<Label>(*this, paths_[0], K.countField);
  TextMaxCount = BindPath<Label>(*this, paths_[1], K.maxField);
  ImageReward = BindPath<Image>(*this, paths_[2], K.rewardFaceField);
  TextMineTime = BindPath<Label>(*this, paths_[3], kMineFields[0]);
  TextTimePerGem = BindPath<Label>(*this, paths_[4], kMineFields[1]);
  TextPer = BindPath<Label>(*this, paths_[5], kMineFields[2]);
  ImageMineFill = BindPath<Image>(*this, paths_[6], kMineFields[3]);
  GoTime = BindPath<Transform>(*this, paths_[7], kMineFields[4]);
  NoticeRewardButton = BindPath<Transform>(*this, paths_[8], kMineFields[5]);
  AnimationFlash = BindPath<AnimationPlayer>(*this, paths_[9], kMineFields[6]);
  EffectFlash = BindPath<UiColorEffect>(*this, paths_[10], kMineFields[7]);
  ButtonReward = BindPath<Button>(*this, paths_[11], kMineFields[8]);
  ButtonAdsReward = BindPath<Button>(*this, paths_[12], kMineFields[9]);
  if (Button* b = ButtonReward.Get()) b->onClick().AddListener([this] { OnRewardClick(); });
  if (Button* b = ButtonAdsReward.Get()) b->onClick().AddListener([this] { OnAdsRewardClick(); });
}

template <class TModel, const MineKind& K>
BuildingMineData* UITavrendelMinePopupView<TModel, K>::Mine() const {
  // Null while no model is set, so callers check the result before using it.
  return this->Model ? this->Model->BuildingData() : nullptr;
}

template <class TModel, const MineKind& K>
void UITavrendelMinePopupView<TModel, K>::OnEnter(TModel& model) {
  UIBaseBuildingPopupView<TModel>::OnEnter(model);
  OnRefresh();
}

template <class TModel, const MineKind& K>
void UITavrendelMinePopupView<TModel, K>::OnExit() {
  UIBaseBuildingPopupView<TModel>::OnExit();
  // The timer's callbacks are bound to this view, so it is stopped as the popup leaves. The key
  // differs by kind, which keeps the castle's timer apart from the gem mine's.
  TimerManager::Instance().StopTimer(K.timerKey);
}

template <class TModel, const MineKind& K>
void UITavrendelMinePopupView<TModel, K>::OnRefresh() {
  UIBaseBuildingPopupView<TModel>::OnRefresh();
  // The flash and the countdown are put back to rest before the store is looked at. Without this a
  // store just collected from full would go on flashing, and one that has just filled would keep
  // showing its time.
  if (UiColorEffect* effect = EffectFlash.Get()) effect->SetFactor(0);
  if (AnimationPlayer* flash = AnimationFlash.Get()) flash->OnStop();
  SetShown(GoTime, false);
  BuildingMineData* mine = Mine();
  if (!mine) return;
  const bool full = mine->IsMaxMine();
  SetShown(NoticeRewardButton, full);
  if (full) {
    // A full store needs no timer and does not pass through DrawStore, so its bar, count and
    // button face are set here directly.
    if (Image* fill = ImageMineFill.Get()) fill->SetFillAmount(1);
    SetText(TextMineCount, FloatText(mine->GetMaxAmount()));
    if (AnimationPlayer* flash = AnimationFlash.Get()) flash->OnPlay();
    SetFace(ImageReward, eButtonSprite::Yellow);
  } else {
    SetShown(GoTime, true);
    // The timer lasts for the time left until the store is full. Its ticks redraw the store, and
    // its completion comes back to OnRefresh, which takes the full branch once IsMaxMine holds.
    TimerRealtime& timer = TimerManager::Instance().SetTimerRealtime(
        K.timerKey, UtilTime::Now(), mine->GetRemainTime(), UITavrendelBuildingPopupFrame::kRefreshFrames);
    timer.AddEvent(TimerEvent::Of(this, &UITavrendelMinePopupView::OnMineTick));
    timer.SetComplete(TimerCallback::Of(this, &UITavrendelMinePopupView::OnRefresh));
    timer.OnBuild();
    // Drawn at once, so the popup does not show the template's values until the first tick.
    DrawStore();
  }
  SetText(TextTimePerGem, FloatText(mine->GetTimePerAmount()));
  SetText(TextPer, "/ " + LocalizeManager::Localize(K.unitKey));
  SetText(TextMaxCount, FloatText(mine->GetMaxAmount()));
}

template <class TModel, const MineKind& K>
void UITavrendelMinePopupView<TModel, K>::OnMineTick(double) {
  // The elapsed time is ignored: DrawStore reads the mine afresh, so the display cannot drift from
  // the data.
  DrawStore();
}

template <class TModel, const MineKind& K>
void UITavrendelMinePopupView<TModel, K>::DrawStore() {
  BuildingMineData* mine = Mine();
  if (!mine) return;
  const int amount = mine->GetAmount();
  SetText(TextMineTime, TimeSpanExtensions::ToStringColon(
                            mine->GetPassTime(), eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second));
  if (Image* fill = ImageMineFill.Get()) fill->SetFillAmount(mine->GetFillAmount());
  SetText(TextMineCount, std::to_string(amount));
  // Gray is only a look. The button stays clickable, and OnRewardClick answers an empty store with
  // the toast.
  SetFace(ImageReward, amount <= 0 ? eButtonSprite::Gray : eButtonSprite::Yellow);
}

template <class TModel, const MineKind& K>
void UITavrendelMinePopupView<TModel, K>::OnRewardClick() {
  BuildingMineData* mine = Mine();
  if (mine && mine->GetAmount() > 0)
    UIStateManager::Send(EventName::OnRewardMineClick);
  else
    collection::Toast(K.emptyToast);
}

template <class TModel, const MineKind& K>
void UITavrendelMinePopupView<TModel, K>::OnAdsRewardClick() {
  BuildingMineData* mine = Mine();
  // The amount is tested before the video but not kept. Collect reads it again when the message
  // arrives, so what is produced during the video is counted too.
  if (!mine || mine->GetAmount() <= 0) return collection::Toast(K.emptyToast);
  // A late answer finds the popup gone and the message unheard: nothing is granted then.
  PurchaseManager::Instance().OnAdsPurchase(
      [](eResult result) {
        // The lambda captures nothing, so an answer after the popup has closed touches neither
        // view nor model. A result other than Success sends no message and leaves the store as it
        // was.
        if (result == eResult::Success) UIStateManager::Send(EventName::OnRewardAdsMineClick);
      },
      LogRecord());
}

template <class TModel, class TView, class TInfoState, const MineKind& K>
void UITavrendelMinePopupState<TModel, TView, TInfoState, K>::OnEvent(EventMessage& msg) {
  UITavrendelBuildingPopupStateOf<TModel, TView, TInfoState>::OnEvent(msg);
  if (msg.Msg == EventName::OnRewardMineClick)
    Collect(false);
  else if (msg.Msg == EventName::OnRewardAdsMineClick)
    Collect(true);
}

template <class TModel, class TView, class TInfoState, const MineKind& K>
void UITavrendelMinePopupState<TModel, TView, TInfoState, K>::Collect(bool video) {
  BuildingMineData* mine = this->Model ? this->Model->BuildingData() : nullptr;
  if (!mine) return;
  const int amount = mine->GetAmount();
  // An empty store grants nothing, whoever sent the message.
  if (amount <= 0) return;
  // Noted before ReflashMineTime restarts the store. The offer below runs only when the reward
  // popup closes, and asking the mine then would describe the new filling.
  const bool wasFull = mine->IsMaxMine();
  // With 7 stored, a plain collection grants 7 and a video collection 14.
  RewardData reward(K.reward, video ? float(amount) * 2 : float(amount), "", eRewardCondition::Arena);
  if (video) {
    UIStateManager::Send(EventName::OpenRewardPopup, std::move(reward));
  } else {
    // Set before the lambda copies the reward, so the later offer carries the Idle timing as well.
    reward.SetRewardTiming(eRewardTiming::Idle);
    // Drawn as the reward popup closes: only a full store's collection may be multiplied.
    auto offer = [wasFull, reward] {
      // The chance is drawn only for a full store; otherwise the && stops first and takes no
      // number from the Game random stream.
      if (wasFull && Util::IsProbability01(RandomStream::Game, TableData::GetDefineValue(kOfferChance)))
        UIStateManager::Send(EventName::OpenIdleCurrencyMultiAdsChancePopup, reward);
    };
    UIStateManager::Send(EventName::OpenRewardPopup, reward, PopupCallback().SetCloseCallback(offer));
  }
  // The reward already holds its own amount, so restarting the mine here does not change what is
  // granted.
  mine->ReflashMineTime();
  // The restarted store is saved with the grant, so a restart cannot pay it again.
  Data::Game().SaveData();
  // The redraw clears the full store's flash and notice and starts a timer for the new filling.
  if (TView* view = this->View()) view->OnRefresh();
}

template <class TModel, class TView, class TInfoState, const MineKind& K>
void UITavrendelMinePopupState<TModel, TView, TInfoState, K>::OnExit() {
  UITavrendelBuildingPopupStateOf<TModel, TView, TInfoState>::OnExit();
  NoticeIconManager::Instance().OnRenewalNotice(K.notice);
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::TavrendelTab);
}

// The template bodies live in this source file, so other files can link only against the
// instantiations named here. A further mine kind needs its own view and state lines.
template class UITavrendelMinePopupView<UITavrendelCastlePopupModel, kCastleMine>;
template class UITavrendelMinePopupView<UITavrendelGemMinePopupModel, kGemMine>;
template class UITavrendelMinePopupState<UITavrendelCastlePopupModel, UITavrendelCastlePopupView,
                                         UITavrendelCastleUpgradeInfoPopupState, kCastleMine>;
template class UITavrendelMinePopupState<UITavrendelGemMinePopupModel, UITavrendelGemMinePopupView,
                                         UITavrendelGemMineUpgradeInfoPopupState, kGemMine>;

}  // namespace qm
