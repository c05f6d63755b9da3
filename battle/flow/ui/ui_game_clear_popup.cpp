/*
 * Drives the arena win popup from its filled-in rewards to the lobby message. Scene paths are
 * stored when the fields load and turned into references in Awake; entering then sets the starting
 * look and starts a timed reveal. The Cor methods append steps to one Routine and move the model's
 * AnimaionState forward, and the Skip methods read that state to finish what the reveal has not
 * reached yet. Stars, trophies and rewards come from the battle record in Data::Game(), and a
 * committed result takes precedence over a newly built reward.
 */
#include "battle/flow/ui/ui_game_clear_popup.h"

#include <algorithm>
#include <memory>

#include "app/localize_manager.h"
#include "lobby/tutorial/ui_reward_popup_stand_in.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/granted_reward.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "services/log_data.h"
#include "ui/ui_path.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_booster.h"
#include "ui/widgets/ui_reward_card.h"
#include "ui/zv_button.h"

namespace qm {
namespace {

// Indexes both kPartFields and paths_, so a new part needs its enumerator and its name at the same
// position. An enumerator without a name would leave a null pointer at the end of the array, which
// Load would pass on as a field name.
enum PartField {
  kBanner, kPanel, kTrophyRow, kRewardRow, kButtonRow, kRewardOn, kRewardOff, kConfirm, kOpenBox, kStar, kTrophy,
  kTitle, kPartFieldCount
};
constexpr const char* kPartFields[kPartFieldCount] = {
    "RTClearEffectFrame",  "AnimationPanelFrame", "AnimationTropyFrame", "AnimationRewardFrame",
    "AnimationButtonFrame", "GoRewardEnableFrame", "GoRewardDisableFrame", "GoConfirmButton",
    "GoOpenBoxButton",     "AnimationStar",       "UIITTropy",           "TextClear"};

using State = UIBaseGameClearPopupParts::State;

void SetState(UIBaseGameClearPopupModel& model, State state) { model.AnimaionState = state; }

}  // namespace

// The pointer leads into RewardDataList itself and dies when UpdateRewardData clears the list, so
// use it at once and don't store it.
RewardData* UIBaseGameClearPopupModel::FirstCardBox() {
  for (RewardData& reward : RewardDataList)
    if (RewardData::IsCardBox(reward.rewardType)) return &reward;
  return nullptr;
}

// --- the shared parts ---

void UIBaseGameClearPopupParts::Load(const Fields& fields) {
  // Clearing first keeps a second load from doubling the list, which Bind accepts at exactly
  // kPartFieldCount entries.
  paths_.clear();
  for (const char* name : kPartFields) paths_.push_back(fields.String(name));
  cardPaths_ = fields.StringList("RewardCards");
}

void UIBaseGameClearPopupParts::Bind(const Component& owner) {
  // Before Load has run, paths_ is empty and the indexing below would read past its end.
  if (paths_.size() != kPartFieldCount) return;
  RTClearEffectFrame = BindPath<RectTransform>(owner, paths_[kBanner], kPartFields[kBanner]);
  AnimationPanelFrame = BindPath<AnimationPlayer>(owner, paths_[kPanel], kPartFields[kPanel]);
  AnimationTropyFrame = BindPath<AnimationPlayer>(owner, paths_[kTrophyRow], kPartFields[kTrophyRow]);
  AnimationRewardFrame = BindPath<AnimationPlayer>(owner, paths_[kRewardRow], kPartFields[kRewardRow]);
  AnimationButtonFrame = BindPath<AnimationPlayer>(owner, paths_[kButtonRow], kPartFields[kButtonRow]);
  GoRewardEnableFrame = BindPath<Transform>(owner, paths_[kRewardOn], kPartFields[kRewardOn]);
  GoRewardDisableFrame = BindPath<Transform>(owner, paths_[kRewardOff], kPartFields[kRewardOff]);
  GoConfirmButton = BindPath<Transform>(owner, paths_[kConfirm], kPartFields[kConfirm]);
  GoOpenBoxButton = BindPath<Transform>(owner, paths_[kOpenBox], kPartFields[kOpenBox]);
  AnimationStar = BindPath<AnimationPlayer>(owner, paths_[kStar], kPartFields[kStar]);
  UIITTropy = BindPath<UIIconAndText>(owner, paths_[kTrophy], kPartFields[kTrophy]);
  TextClear = BindPath<Label>(owner, paths_[kTitle], kPartFields[kTitle]);
  RewardCards.clear();
  for (const std::string& path : cardPaths_) RewardCards.push_back(BindPath<UIRewardSmallCard>(owner, path, "RewardCards"));
}

// Sets the look the reveal starts from: the banner is shown and the four rows are hidden until a
// Cor or Skip step brings them back. The buttons and the reward frame are decided here, and
// Refresh does not touch them.
void UIBaseGameClearPopupParts::Enter(UIBaseGameClearPopupModel& model) {
  SetShown(RTClearEffectFrame, true);
  ResultReveal::HideRow(AnimationPanelFrame);
  ResultReveal::HideRow(AnimationTropyFrame);
  ResultReveal::HideRow(AnimationRewardFrame);
  ResultReveal::HideRow(AnimationButtonFrame);
  // The star count becomes part of a clip name, so it is held to 0 to 3: a value of 5 would play
  // "UIGameClearPopup_Star_3". The title has three texts for these four values, with 0 and 1
  // sharing the last one.
  const int star = std::clamp(model.Star(), 0, 3);
  if (AnimationPlayer* stars = AnimationStar.Get()) stars->SetClip("UIGameClearPopup_Star_" + std::to_string(star));
  if (Label* title = TextClear.Get())
    title->SetText(LocalizeManager::Localize(star >= 3 ? "Localize_Common_20" : star == 2 ? "Localize_Common_19" : "Localize_Common_18"));
  // Read once so that the frames and buttons agree: with a reward the open-box button replaces the
  // confirm button, and without one it is the reverse.
  const bool reward = model.IsReward();
  SetShown(GoRewardEnableFrame, reward);
  SetShown(GoRewardDisableFrame, !reward);
  SetShown(GoConfirmButton, !reward);
  SetShown(GoOpenBoxButton, reward);
  Refresh(model);
}

// Fits the fixed card slots to the reward list. With one reward and three slots, slot 0 is filled
// and slots 1 and 2 are switched off; rewards beyond the last slot are not shown.
void UIBaseGameClearPopupParts::Refresh(UIBaseGameClearPopupModel& model) {
  for (size_t i = 0; i < RewardCards.size(); ++i) {
    UIRewardSmallCard* card = RewardCards[i].Get();
    if (!card) continue;
    const bool shown = i < model.RewardDataList.size();
    card->gameObject().SetActive(shown);
    // The card receives the address of the list's own element, so any change to the list must be
    // followed by another Refresh.
    if (shown) card->OnEnter(&model.RewardDataList[i]);
  }
}

// The state becomes Castle after the last wait, 2.8 + 0.5 + 0.5 = 3.8 seconds in. A skip before
// that still finds None and moves the banner itself. The steps hold the view parts and the model
// by address, so the routine must be stopped before either goes away.
void UIBaseGameClearPopupParts::CorCastle(Routine& r, UIBaseGameClearPopupModel& model) {
  r.Do([this] {
     ResultReveal::SlideBanner(RTClearEffectFrame, {0, 0}, 0);
     ResultReveal::PlayRow(AnimationStar);
   })
      .WaitSeconds(2.8)
      .Do([this] { ResultReveal::SlideBanner(RTClearEffectFrame, BannerTop, 0.5f); })
      .WaitSeconds(0.5)  // the move
      .WaitSeconds(0.5)
      .Do([&model] { SetState(model, State::Castle); });
}

// The clip name is taken by value because the step runs after this call has returned. Trophy is
// set once the one-second wait is over, so a skip during the count still finds Castle and writes
// the final number through SkipTrophy.
void UIBaseGameClearPopupParts::CorTrophy(Routine& r, UIBaseGameClearPopupModel& model, std::string paperClipName) {
  r.Do([this, &model, paperClipName] {
     ResultReveal::PlayPanel(AnimationPanelFrame, paperClipName);
     ResultReveal::PlayRow(AnimationTropyFrame);
     if (UIIconAndText* trophy = UIITTropy.Get()) trophy->Dramatic(0, float(model.Trophy()), "N0", TaskSegment::Unscaled);
   })
      .WaitSeconds(1)
      .Do([&model] { SetState(model, State::Trophy); });
}

// Unlike the two steps before, the state is set at the start. A skip during the half second
// therefore doesn't play the panel and reward row again, and goes straight to the buttons.
void UIBaseGameClearPopupParts::CorRewardBox(Routine& r, UIBaseGameClearPopupModel& model, std::string paperClipName) {
  r.Do([this, &model, paperClipName] {
     ResultReveal::PlayPanel(AnimationPanelFrame, paperClipName);
     ResultReveal::PlayRow(AnimationRewardFrame);
     SetState(model, State::RewardBox);
   }).WaitSeconds(0.5);
}

// Once Complete is set, OnSkipClick returns at once, so the button row is not played a second
// time.
void UIBaseGameClearPopupParts::CorComplete(Routine& r, UIBaseGameClearPopupModel& model) {
  r.Do([this, &model] {
     ResultReveal::PlayRow(AnimationButtonFrame);
     SetState(model, State::Complete);
   }).WaitFrames(1);
}

// A slide time of 0 puts the banner at its resting place without the half-second move.
void UIBaseGameClearPopupParts::SkipCastle() {
  ResultReveal::SlideBanner(RTClearEffectFrame, BannerTop, 0);
  SetShown(AnimationStar, true);
}

// Uses the same N0 format as the count-up, so a skipped and a played reveal show the number alike.
void UIBaseGameClearPopupParts::SkipTrophy(UIBaseGameClearPopupModel& model) {
  SetShown(AnimationTropyFrame, true);
  if (UIIconAndText* trophy = UIITTropy.Get()) trophy->SetText(Format("{0:N0}", model.Trophy()));
}

void UIBaseGameClearPopupParts::SkipRewardBox(std::string_view paperClipName) {
  ResultReveal::PlayPanel(AnimationPanelFrame, paperClipName);
  SetShown(AnimationRewardFrame, true);
}

// The button row is started later through After, which holds its own copy of the reference. The
// state changes to Complete right away, so a second tap in between is ignored.
void UIBaseGameClearPopupParts::SkipComplete(UIBaseGameClearPopupModel& model, GameObject& owner) {
  if (model.IsAtMost(State::RewardBox)) {
    Ref<AnimationPlayer> row = AnimationButtonFrame;
    ResultReveal::After(owner, 1, [row] { ResultReveal::PlayRow(row); });
  }
  SetState(model, State::Complete);
}

void UIBaseGameClearPopupParts::OpenBox(UIBaseGameClearPopupModel& model, std::function<void()> confirm) {
  RewardData* box = model.FirstCardBox();
  if (!box) {
    // Without a box (a gift row gone from the table) the only button left
    // must still lead out of the unclosable popup.
    if (confirm) confirm();
    return;
  }
  // Must come before the sends below, since both build their reward from *box and would otherwise
  // lack this timing.
  box->SetRewardTiming(eRewardTiming::WinReward);
  std::shared_ptr<LogData> log(LogData::Create("LogEvent_Watch_AD_RV_GoldMultiply_WinReward"));
  PopupCallback callback;
  // The confirm function is moved into the callback and is empty here afterwards. The one passed
  // by the view checks its Ref before use, so a late callback does nothing once the view is gone.
  callback.onConfirmCallback = [confirm = std::move(confirm)] {
    UIStateManager::Send(EventName::SetLockClosePopup, true);
    if (confirm) confirm();
  };
  // The box of a committed result is in the profile already: reveal it as granted.
  if (Data::Game().BattleResult.committed)
    UIStateManager::Send(EventName::OpenRewardPopup, GrantedReward{*box}, std::move(log), std::move(callback));
  else
    UIStateManager::Send(EventName::OpenRewardPopup, RewardData(*box), std::move(log), std::move(callback));
}

// --- the arena model ---

void UIGameClearPopupModel::OnEnter(PopupCallback callback) {
  UIBaseGameClearPopupModel::OnEnter(std::move(callback));
  UpdateRewardData();
}

int UIGameClearPopupModel::Star() const { return Data::Game().ArenaStar; }

int UIGameClearPopupModel::Trophy() const { return Data::Game().ArenaTropy; }

// A committed result decides by whether it holds a reward, and the daily count is not consulted.
// Otherwise the limit is inclusive: with a limit of 3, a count of 3 still offers the box and a
// count of 4 does not.
bool UIGameClearPopupModel::IsReward() const {
  if (const BattleResultRecord& result = Data::Game().BattleResult; result.committed) return result.reward.has_value();
  return Data::User().clearRewardCount <= TableData::GetDefineInt("DefineValue_DAY_DUNGEON_CLEAR_REWARD_LIMIT") &&
         !RewardDataList.empty();
}

// Rebuilds the list from nothing, so it can run at entry and again after a booster purchase
// without adding a second box. A committed result without a reward leaves it empty, which agrees
// with IsReward.
void UIGameClearPopupModel::UpdateRewardData() {
  RewardDataList.clear();
  // A committed result shows the box it granted, and nothing is drawn again.
  if (const BattleResultRecord& result = Data::Game().BattleResult; result.committed) {
    if (result.reward) RewardDataList.push_back(result.reward->reward);
    return;
  }
  std::string_view gift = Data::Game().HasReward(eRewardType::CardPackBooster) ? GiftBooster : GiftNormal;
  RewardDataList.emplace_back(gift, 1.0f, eRewardCondition::Arena);
}

// --- the arena view ---

bool UIGameClearPopupView::LoadFields(const Fields& fields) {
  // Paths are just stored here and bound in Awake. The order of buttonPaths_ must match the names
  // and actions arrays there, or a button would get another one's action.
  cardFramePath_ = fields.String("AnimationCardFrame");
  iconPaths_ = fields.StringList("CharacterSmallIcons");
  badgePath_ = fields.String("TrophyBoosterBadge");
  buttonPaths_[0] = fields.String("ButtonSkip");
  buttonPaths_[1] = fields.String("ButtonConfirm");
  buttonPaths_[2] = fields.String("ButtonOpenBox");
  return UIBaseGameClearPopupView<UIGameClearPopupModel>::LoadFields(fields);
}

void UIGameClearPopupView::Awake() {
  UIBaseGameClearPopupView<UIGameClearPopupModel>::Awake();
  AnimationCardFrame = BindPath<AnimationPlayer>(*this, cardFramePath_, "AnimationCardFrame");
  CharacterSmallIcons.clear();
  for (const std::string& path : iconPaths_) CharacterSmallIcons.push_back(BindPath<UICharacterSmallIcon>(*this, path, "CharacterSmallIcons"));
  TrophyBoosterBadge = BindPath<UIBoosterIndicator>(*this, badgePath_, "TrophyBoosterBadge");
  // The buttons live in this view's own tree and die with it.
  std::function<void()> actions[3] = {[this] { OnSkipClick(); }, [this] { OnConfirmClick(); }, [this] { OnOpenBoxClick(); }};
  const char* names[3] = {"ButtonSkip", "ButtonConfirm", "ButtonOpenBox"};
  for (int i = 0; i < 3; ++i)
    if (ButtonEx* button = BindPath<ButtonEx>(*this, buttonPaths_[i], names[i]).Get()) button->onClick().AddListener(actions[i]);
}

// The base entry has already started the reveal when the card frame is hidden here. That is still
// in time, as the frame is first played after the banner and trophy steps, 3.8 + 1 = 4.8 seconds
// later.
void UIGameClearPopupView::OnEnter(UIGameClearPopupModel& model) {
  UIBaseGameClearPopupView<UIGameClearPopupModel>::OnEnter(model);
  ResultReveal::HideRow(AnimationCardFrame);
  ResultReveal::EnterDeckIcons(CharacterSmallIcons);
  OnRefresh();
  if (UIBoosterIndicator* badge = TrophyBoosterBadge.Get()) badge->OnEnter(eRewardType::TrophyBooster);
}

// Fixes the order of the reveal, which must follow the order of the state values because the skip
// compares them by number. Model must be set before this is called.
Routine UIGameClearPopupView::Cor_Anim() {
  Routine r;
  UIGameClearPopupModel& model = *Model;
  Parts.CorCastle(r, model);
  Parts.CorTrophy(r, model, keyAnimationPaperName_1);
  r.Do([this] {
    ResultReveal::PlayPanel(Parts.AnimationPanelFrame, keyAnimationPaperName_2);
    ResultReveal::PlayRow(AnimationCardFrame);
  });
  ResultReveal::AddDeckAppear(r, CharacterSmallIcons);
  r.Do([&model] { model.AnimaionState = State::DeckTrophy; })
      .Do([this, &model] {
        // Set before the bonus animation starts, so a skip while it runs finds BonusTrophy and
        // does not start it again.
        model.AnimaionState = State::BonusTrophy;
        AniBonusTrophy();
      })
      .WaitSeconds(1);
  Parts.CorRewardBox(r, model, keyAnimationPaperName_3);
  Parts.CorComplete(r, model);
  return r;
}

// Runs from the reveal or from a skip. The total starts counting at won, the figure the trophy
// step left there, as Trophy() reads the same ArenaTropy.
void UIGameClearPopupView::AniBonusTrophy() {
  GameData& game = Data::Game();
  const int won = game.ArenaTropy, bonus = game.ArenaCardTropy;
  ResultReveal::AniBonusTrophy(
      gameObject(), CharacterSmallIcons, Parts.UIITTropy,
      [won](UICharacterSmallIcon& icon, int before) {
        icon.DramaticTropyValue(float(before), float(won), "N0", TaskSegment::Unscaled);
      },
      [won, bonus](UIIconAndText& total) { total.Dramatic(float(won), float(bonus), "N0", TaskSegment::Unscaled); });
}

// Finishes every step not yet reached. The state stays unchanged until SkipComplete, so the checks
// add up: a tap in Castle sets the trophies, shows the deck, plays the bonus, then brings in the
// box and the buttons, while a tap in BonusTrophy does just the last two.
void UIGameClearPopupView::OnSkipClick() {
  if (!Model || Model->AnimaionState == State::Complete) return;
  // Stopped first, so that no waiting step of the reveal runs on top of the skipped result.
  ResultReveal::Stop(Parts.reveal);
  UIGameClearPopupModel& model = *Model;
  if (model.AnimaionState == State::None) Parts.SkipCastle();
  if (model.IsAtMost(State::Castle)) Parts.SkipTrophy(model);
  if (model.IsAtMost(State::Trophy)) {
    SetShown(AnimationCardFrame, true);
    ResultReveal::ShowDeckIcons(CharacterSmallIcons);
  }
  if (model.IsAtMost(State::DeckTrophy)) AniBonusTrophy();
  if (model.IsAtMost(State::BonusTrophy)) Parts.SkipRewardBox(keyAnimationPaperName_3);
  Parts.SkipComplete(model, gameObject());
}

void UIGameClearPopupView::OnConfirmClick() { UIStateManager::Send(EventName::LobbyScene); }

// --- the arena state ---

void UIGameClearPopupState::OnEvent(EventMessage& msg) {
  UIBaseGameClearPopupState<UIGameClearPopupModel, UIGameClearPopupView>::OnEvent(msg);
  if (msg.Msg == EventName::OpenBoostPackagePopup) {
    // The real package popup when a later layer registered it, else the stand-in.
    if (const UIStateType* type = UIPopupRegistry::Current().Find("UIBoostPackagePopupState"))
      AddPopup(*type, msg.InParams);
    else
      AddPopup<UIBoostPackagePopupStandIn>(msg.InParams);
  } else if (msg.Msg == EventName::OnShopGrowthBoosterPackagePurchase) {
    // The purchase may change which gift applies, so the list is rebuilt before the cards are
    // drawn from it. Without a view the model is still updated.
    if (Model) Model->UpdateRewardData();
    if (UIGameClearPopupView* view = View()) view->OnRefresh();
  } else if (msg.Msg == EventName::CheckRewardPopupLockClose) {
    // Answers the check with the lock whatever step the reveal is in.
    UIStateManager::Send(EventName::SetRewardPopupLockClose, true);
  }
}

}  // namespace qm
